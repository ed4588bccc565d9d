import { useId } from "react";
import type { HistoryEntry } from "../../history";
import type { HistoryDay } from "./historyDays";
import { HistoryEntryRow } from "./HistoryEntryRow";

export interface HistoryDaySectionProps {
  day: HistoryDay;
  expanded: ReadonlyMap<string, boolean>;
  onToggle: (entryId: string) => void;
  onChoose: (entry: HistoryEntry) => void;
}

export function HistoryDaySection({ day, expanded, onToggle, onChoose }: HistoryDaySectionProps) {
  const headingId = useId();
  return (
    <section aria-labelledby={headingId}>
      <h2 id={headingId} className="mb-2 px-1 text-[11px] font-semibold uppercase tracking-wider text-slate-400">
        {day.title}
      </h2>
      <ul className="divide-y divide-slate-100 overflow-hidden rounded-2xl border border-edge bg-white shadow-long-list">
        {day.entries.map((entry, index) => (
          <HistoryEntryRow
            key={day.rowKeys[index]}
            entry={entry}
            expanded={expanded.get(entry.id) === true}
            onToggle={onToggle}
            onChoose={onChoose}
          />
        ))}
      </ul>
    </section>
  );
}
