import { ArrowDown, ArrowUp } from "lucide-react";
import { joinClasses } from "../shell/kit";
import type { SortDir } from "./contactsView";

export interface SortHeaderProps {
  label: string;
  active: boolean;
  dir: SortDir;
  onClick: () => void;
  /** The column's width. */
  className?: string;
}

export function SortHeader({ label, active, dir, onClick, className }: SortHeaderProps) {
  const Arrow = dir === "asc" ? ArrowUp : ArrowDown;
  return (
    <th
      scope="col"
      aria-sort={active ? (dir === "asc" ? "ascending" : "descending") : "none"}
      className={joinClasses("px-3 py-2.5 text-left", className)}
    >
      <button
        type="button"
        onClick={onClick}
        className={joinClasses(
          "inline-flex items-center gap-1 text-[11px] font-semibold uppercase tracking-wider transition-colors duration-200 ease-brand hover:text-slate-900",
          active ? "text-slate-900" : "text-slate-500",
        )}
      >
        {label}
        {active && <Arrow size={12} aria-hidden="true" />}
      </button>
    </th>
  );
}
