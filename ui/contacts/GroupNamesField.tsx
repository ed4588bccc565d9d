import { useState, type KeyboardEvent } from "react";
import type { Group } from "../model";
import { Badge } from "../shell/kit";
import { commitGroupName, groupChipColor, groupSuggestions } from "./contactFormModel";

export const groupSuggestionListId = "contact-form-groups";

export interface GroupNamesFieldProps {
  names: readonly string[];
  onNamesChange: (names: readonly string[]) => void;
  /** The input's text, held by the form so that a name typed but not
   * committed is handed over too. */
  typed: string;
  onTypedChange: (typed: string) => void;
  knownGroups: readonly Group[];
  /** The input takes the focus when the field mounts. */
  autoFocus?: boolean;
}

/** The form's group chips with the input that adds names to them. */
export function GroupNamesField({ names, onNamesChange, typed, onTypedChange, knownGroups, autoFocus = false }: GroupNamesFieldProps) {
  const [focused, setFocused] = useState(false);

  const commit = () => {
    const next = commitGroupName(names, typed, knownGroups);
    if (next !== names) onNamesChange(next);
    onTypedChange("");
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === "Enter" || event.key === ",") {
      event.preventDefault();
      commit();
    } else if (event.key === "Backspace" && typed === "" && names.length > 0) {
      event.preventDefault();
      onNamesChange(names.slice(0, -1));
    }
  };

  return (
    <div className="flex flex-col gap-1">
      <span className="text-xs font-medium text-slate-600" id="contact-form-groups-caption">
        Gruppen
      </span>
      <div
        className={
          "flex min-h-9 flex-wrap items-center gap-1.5 rounded-xl border bg-white px-2 py-1 shadow-soft transition duration-200 ease-brand " +
          (focused ? "border-indigo-500 ring-2 ring-indigo-500" : "border-edge")
        }
      >
        {names.map((name) => (
          <Badge
            key={name}
            className={groupChipColor(name, knownGroups)}
            removeLabel={`„${name}“ entfernen`}
            onRemove={() => onNamesChange(names.filter((listed) => listed !== name))}
          >
            {name}
          </Badge>
        ))}
        <input
          type="text"
          autoFocus={autoFocus}
          aria-labelledby="contact-form-groups-caption"
          list={groupSuggestionListId}
          value={typed}
          placeholder={names.length === 0 ? "Gruppe eingeben und Enter drücken…" : ""}
          onChange={(event) => onTypedChange(event.target.value)}
          onKeyDown={onKeyDown}
          onFocus={() => setFocused(true)}
          onBlur={() => {
            setFocused(false);
            commit();
          }}
          className="h-6 min-w-[8rem] flex-1 border-0 bg-transparent px-1 text-sm placeholder:text-slate-400 focus:outline-none focus:ring-0 focus:ring-offset-0"
        />
        <datalist id={groupSuggestionListId}>
          {groupSuggestions(knownGroups, names).map((name) => (
            <option key={name} value={name} />
          ))}
        </datalist>
      </div>
      <p className="text-xs text-slate-500">Ein Name, den es noch nicht gibt, wird als neue Gruppe angelegt.</p>
    </div>
  );
}
