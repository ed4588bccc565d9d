import { allNotes, bothNotesChoice, type Contact } from "../../model";
import { joinClasses } from "../../shell/kit";
import { notesOptions } from "./reviewChoices";

export interface MergeNotesChoiceProps {
  contacts: readonly Contact[];
  primaryId: string;
  choice: string;
  onChoose: (choice: string) => void;
}

function keptNotes(contacts: readonly Contact[], primaryId: string, choice: string): string {
  if (choice === bothNotesChoice) return allNotes(contacts, primaryId);
  if (choice === "") return "";
  return (contacts.find((contact) => contact.id === choice)?.notes ?? "").trim();
}

/** Which notes the merged contact keeps; nothing when no record has notes. */
export function MergeNotesChoice({ contacts, primaryId, choice, onChoose }: MergeNotesChoiceProps) {
  const options = notesOptions(contacts);
  if (options.length === 0) return null;
  const kept = keptNotes(contacts, primaryId, choice);
  return (
    <section className="rounded-2xl border border-edge p-4" aria-label="Notizen">
      <h3 className="mb-2 text-sm font-semibold text-slate-900">Notizen</h3>
      <div className="flex flex-wrap gap-2">
        {options.map((option) => {
          const chosen = option.choice === choice;
          return (
            <button
              key={option.choice === "" ? "-" : option.choice}
              type="button"
              aria-pressed={chosen}
              onClick={() => onChoose(option.choice)}
              className={joinClasses(
                "rounded-lg border px-3 py-1.5 text-xs font-medium transition-colors duration-200 ease-brand",
                chosen
                  ? "border-indigo-400 bg-indigo-50 text-indigo-700"
                  : "border-edge bg-white text-slate-600 hover:border-indigo-200",
              )}
            >
              {option.label}
            </button>
          );
        })}
      </div>
      {kept !== "" && (
        <div data-testid="kept-notes" className="mt-3 whitespace-pre-wrap rounded-xl bg-slate-50 px-3 py-2 text-sm text-slate-700">
          {kept}
        </div>
      )}
    </section>
  );
}
