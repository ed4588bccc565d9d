import { Link } from "react-router-dom";
import { colorClasses, countPhrase, type Group } from "../../model";
import { joinClasses } from "../../shell/kit";

interface GroupCardProps {
  group: Group;
  /** Members that are not archived. */
  activeCount: number;
}

export function GroupCard({ group, activeCount }: GroupCardProps) {
  const colors = colorClasses(group.color);
  return (
    <Link
      to={`/groups/${encodeURIComponent(group.id)}`}
      className="group flex flex-col gap-3 rounded-2xl border border-edge bg-white p-5 shadow-soft transition-all duration-200 ease-brand hover:-translate-y-0.5 hover:border-indigo-200 hover:shadow-lift"
    >
      <div className="flex items-start justify-between gap-3">
        <span
          aria-hidden="true"
          className={joinClasses(
            "flex h-10 w-10 shrink-0 items-center justify-center rounded-xl font-display text-base font-semibold",
            colors.bg,
            colors.text,
          )}
        >
          {firstCharacter(group.name).toUpperCase()}
        </span>
        <span className="text-xs font-medium text-slate-500">{countPhrase(activeCount, "Kontakt", "Kontakte")}</span>
      </div>
      <div className="min-w-0">
        <h2 className="truncate font-display text-[15px] font-semibold tracking-tight text-slate-900">{group.name}</h2>
        {group.description !== undefined && <p className="mt-1 line-clamp-2 text-sm text-slate-500">{group.description}</p>}
      </div>
    </Link>
  );
}

/** The first character as the user sees it, not half of a surrogate pair. */
function firstCharacter(name: string): string {
  const codePoint = name.codePointAt(0);
  return codePoint === undefined ? "" : String.fromCodePoint(codePoint);
}
