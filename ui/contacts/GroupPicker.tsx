import { useMemo, useState } from "react";
import { activeContactIds, activeMemberCount, colorClasses, countPhrase } from "../model";
import { useDataStore } from "../store";
import { Button, Input, TickBox, joinClasses } from "../shell/kit";
import { offeredGroups, pickerChoice } from "./groupPickerModel";

export interface GroupPickerProps {
  /** Groups that are not offered. */
  excludeIds?: ReadonlySet<string>;
  /** Offers the field "Neue Gruppe". */
  allowNew?: boolean;
  confirmLabel?: string;
  onCancel: () => void;
  /** The chosen groups' ids and at most one new name. */
  onConfirm: (groupIds: string[], newNames: string[]) => void;
}

/** Ticks existing groups and, where allowed, names one new group. */
export function GroupPicker({ excludeIds, allowNew = false, confirmLabel = "Hinzufügen", onCancel, onConfirm }: GroupPickerProps) {
  const groups = useDataStore((state) => state.db.groups);
  const contacts = useDataStore((state) => state.db.contacts);
  const [ticked, setTicked] = useState<string[]>([]);
  const [typed, setTyped] = useState("");

  const activeIds = useMemo(() => activeContactIds(contacts), [contacts]);
  const offered = useMemo(() => offeredGroups(groups, excludeIds), [groups, excludeIds]);
  // Ticked groups that have gone since count no more.
  const present = useMemo(() => new Set(groups.map((group) => group.id)), [groups]);
  const choice = pickerChoice(
    ticked.filter((id) => present.has(id)),
    allowNew ? typed : "",
    groups,
  );
  const chosenCount = choice.ids.length + choice.newNames.length;
  const tickedSet = useMemo(() => new Set(ticked), [ticked]);

  const confirm = () => {
    if (chosenCount === 0) return;
    onConfirm(choice.ids, choice.newNames);
  };

  const toggle = (id: string) =>
    setTicked((current) => (current.includes(id) ? current.filter((other) => other !== id) : [...current, id]));

  return (
    <div className="flex flex-col gap-4">
      {allowNew && (
        <Input
          label="Neue Gruppe"
          placeholder="z. B. Weihnachtskarten"
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter" && !event.nativeEvent.isComposing) {
              event.preventDefault();
              confirm();
            }
          }}
          hint={choice.named ? `„${choice.named.name}“ gibt es schon — die Kontakte wandern dorthin.` : undefined}
        />
      )}

      {offered.length === 0 ? (
        <div className="rounded-xl border border-dashed border-edge px-4 py-6 text-center text-sm text-slate-500">
          {allowNew ? "Noch keine Gruppen — tipp oben einen Namen, dann entsteht die erste." : "Keine Gruppen verfügbar."}
        </div>
      ) : (
        <ul className="flex max-h-[50vh] flex-col gap-1 overflow-y-auto">
          {offered.map((group) => {
            const isTicked = tickedSet.has(group.id);
            return (
              <li key={group.id}>
                <button
                  type="button"
                  role="checkbox"
                  aria-checked={isTicked}
                  onClick={() => toggle(group.id)}
                  className={joinClasses(
                    "flex w-full items-center gap-3 rounded-xl px-3 py-2 text-left transition-colors duration-200 ease-brand hover:bg-slate-900/5",
                    isTicked && "bg-brand-tint hover:bg-brand-tint",
                  )}
                >
                  <TickBox ticked={isTicked} />
                  <span aria-hidden="true" className={joinClasses("h-2.5 w-2.5 shrink-0 rounded-full", colorClasses(group.color).dot)} />
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-sm font-medium text-slate-900">{group.name}</span>
                    <span className="block text-xs text-slate-500">
                      {countPhrase(activeMemberCount(group, activeIds), "Kontakt", "Kontakte")}
                    </span>
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}

      <div className="flex items-center justify-between gap-3 border-t border-edge-soft pt-4">
        <span aria-live="polite" className="text-sm text-slate-600">{chosenCount} ausgewählt</span>
        <div className="flex gap-2">
          <Button variant="secondary" onClick={onCancel}>
            Abbrechen
          </Button>
          <Button onClick={confirm} disabled={chosenCount === 0}>
            {confirmLabel}
          </Button>
        </div>
      </div>
    </div>
  );
}
