import { Plus, X } from "lucide-react";
import { activeMemberCount, colorClasses, type Group } from "../../model";
import { Button, joinClasses } from "../../shell/kit";

export interface EventGroupsSectionProps {
  groups: readonly Group[];
  activeIds: ReadonlySet<string>;
  onAdd: () => void;
  onRemove: (groupId: string) => void;
}

export function EventGroupsSection({ groups, activeIds, onAdd, onRemove }: EventGroupsSectionProps) {
  return (
    <section className="flex flex-col gap-3">
      <div className="flex items-center justify-between gap-3">
        <h2 className="font-display text-base font-semibold tracking-tight text-slate-900">Gruppen ({groups.length})</h2>
        <Button size="sm" onClick={onAdd}>
          <Plus size={14} aria-hidden="true" />
          Gruppe hinzufügen
        </Button>
      </div>
      {groups.length === 0 ? (
        <div className="rounded-xl border border-dashed border-edge px-4 py-6 text-center text-sm text-slate-500">Keine Gruppen eingeladen.</div>
      ) : (
        <ul className="flex flex-wrap gap-2">
          {groups.map((group) => {
            const colors = colorClasses(group.color);
            return (
              <li
                key={group.id}
                className={joinClasses("inline-flex items-center gap-1.5 rounded-full py-1 pl-3 pr-1 text-sm font-semibold", colors.bg, colors.text)}
              >
                <span aria-hidden="true" className={joinClasses("h-2 w-2 rounded-full", colors.dot)} />
                <span>{group.name}</span>
                <span className="font-normal opacity-70">({activeMemberCount(group, activeIds)})</span>
                <button
                  type="button"
                  aria-label={`Gruppe ${group.name} entfernen`}
                  onClick={() => onRemove(group.id)}
                  className="ml-0.5 inline-flex h-5 w-5 items-center justify-center rounded-full transition-colors duration-200 ease-brand hover:bg-slate-900/10"
                >
                  <X size={12} aria-hidden="true" />
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
