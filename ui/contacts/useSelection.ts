import { useCallback, useState } from "react";
import type { ContactPositions } from "./contactList";
import { keepInResult, toggleSelected, type Selection } from "./selection";

const noSelection: Selection = new Set();

export interface SelectionState {
  selection: Selection;
  setSelection: (selection: Selection) => void;
  toggle: (id: string) => void;
  clear: () => void;
}

/** The list's selection. Contacts that leave the result leave it at once,
 * in the same render, and do not come back when the result grows again. */
export function useSelection(result: Int32Array, positions: ContactPositions): SelectionState {
  const [selection, setSelection] = useState<Selection>(noSelection);
  const [checkedAgainst, setCheckedAgainst] = useState(result);
  let current = selection;
  if (selection.size > 0 && checkedAgainst !== result) {
    setCheckedAgainst(result);
    const inResult = new Uint8Array(positions.contacts.length);
    for (const position of result) inResult[position] = 1;
    current = keepInResult(selection, (id) => inResult[positions.positionOf.get(id) ?? -1] === 1);
    if (current !== selection) setSelection(current);
  }
  const toggle = useCallback((id: string) => setSelection((previous) => toggleSelected(previous, id)), []);
  const clear = useCallback(() => setSelection(noSelection), []);
  return { selection: current, setSelection, toggle, clear };
}
