import { changeAction, changedFieldLabels, changeTitle, type HistoryChange, type HistoryEntry } from "../../history";
import { moreChangesText, shownChangeCount } from "./historyTexts";

function ChangeItem({ change }: { change: HistoryChange }) {
  const labels = changedFieldLabels(change);
  return (
    <li>
      <strong className="font-semibold text-slate-800">{changeTitle(change)}</strong> {changeAction(change)}
      {labels.length > 0 && ` — ${labels.join(", ")}`}
    </li>
  );
}

/** The records one entry changed, as far as the entry still holds them. */
export function HistoryEntryDetails({ entry }: { entry: HistoryEntry }) {
  const boxClasses = "mt-2 rounded-lg bg-slate-50 px-3 py-2 text-xs text-slate-600";
  if (entry.summary !== undefined) {
    return (
      <div className={boxClasses}>
        Zu groß zum Aufbewahren — diese Änderung steht nur als Notiz hier. Zum Zurückholen gibt es die täglichen Sicherungen.
      </div>
    );
  }
  const hidden = entry.changes.length - shownChangeCount;
  return (
    <ul className={`${boxClasses} space-y-0.5`}>
      {entry.changes.slice(0, shownChangeCount).map((change, index) => (
        <ChangeItem key={index} change={change} />
      ))}
      {hidden > 0 && <li className="text-slate-400">{moreChangesText(hidden)}</li>}
    </ul>
  );
}
