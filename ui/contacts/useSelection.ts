import { useCallback, useRef, useState } from "react";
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
  // The selection with the result it was last checked against: one made
  // from the rows of this render's result needs no check.
  const [state, setState] = useState<{ selection: Selection; against: Int32Array }>(() => ({ selection: noSelection, against: result }));
  const resultNow = useRef(result);
  resultNow.current = result;
  let current = state.selection;
  if (current.size > 0 && state.against !== result) {
    const inResult = new Uint8Array(positions.contacts.length);
    for (const position of result) inResult[position] = 1;
    current = keepInResult(current, (id) => inResult[positions.positionOf.get(id) ?? -1] === 1);
    setState({ selection: current, against: result });
  }
  const setSelection = useCallback((selection: Selection) => setState({ selection, against: resultNow.current }), []);
  const toggle = useCallback((id: string) => setState((previous) => ({ ...previous, selection: toggleSelected(previous.selection, id) })), []);
  const clear = useCallback(() => setState({ selection: noSelection, against: resultNow.current }), []);
  return { selection: current, setSelection, toggle, clear };
}
