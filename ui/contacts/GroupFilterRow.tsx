import { Filter } from "lucide-react";
import { colorClasses, type GroupSize } from "../model";
import { joinClasses } from "../shell/kit";
import { groupChipLimit } from "./contactsView";

export interface GroupFilterRowProps {
  chips: readonly GroupSize[];
  shown: readonly GroupSize[];
  activeGroups: ReadonlySet<string>;
  /** How many of the active groups still exist. */
  activeCount: number;
  showArchived: boolean;
  expanded: boolean;
  onToggleExpanded: () => void;
  onToggleGroup: (groupId: string) => void;
}

export function GroupFilterRow(props: GroupFilterRowProps) {
  const { chips, shown, activeGroups, activeCount, showArchived, expanded } = props;
  return (
    <div data-tour="group-filter" className="flex flex-wrap items-center gap-1.5 text-xs">
      <span className="mr-1 inline-flex items-center gap-1 font-medium text-slate-500">
        <Filter size={13} aria-hidden="true" />
        Gruppen:
      </span>
      {shown.map(({ group, count }) => {
        const active = activeGroups.has(group.id);
        const colors = colorClasses(group.color);
        return (
          <button
            key={group.id}
            type="button"
            aria-pressed={active}
            onClick={() => props.onToggleGroup(group.id)}
            className={joinClasses(
              "inline-flex items-center gap-1.5 rounded-full px-2.5 py-1 font-semibold transition-all duration-200 ease-brand hover:-translate-y-px",
              active ? "bg-slate-900 text-white shadow-soft" : [colors.bg, colors.text],
            )}
          >
            <span aria-hidden="true" className={joinClasses("h-1.5 w-1.5 rounded-full", active ? "bg-white/80" : colors.dot)} />
            {group.name}
            <span className="opacity-60">{count}</span>
          </button>
        );
      })}
      {chips.length > groupChipLimit && (
        <button type="button" onClick={props.onToggleExpanded} className="px-1 font-medium text-indigo-600 hover:underline">
          {expanded ? "weniger anzeigen" : `alle ${chips.length} anzeigen`}
        </button>
      )}
      {activeCount > 1 && (
        <span className="text-slate-500">— es werden nur Kontakte gezeigt, die in allen {activeCount} Gruppen stehen</span>
      )}
      {activeCount > 0 && showArchived && <span className="text-slate-500">— Archivierte sind nicht dabei</span>}
    </div>
  );
}
