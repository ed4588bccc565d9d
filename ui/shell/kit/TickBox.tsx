import { Check } from "lucide-react";
import { joinClasses } from "./joinClasses";

/** The drawn box of a picker's row, ticked or not; the row itself carries the
 * checkbox's role and state. */
export function TickBox({ ticked, className }: { ticked: boolean; className?: string }) {
  return (
    <span
      aria-hidden="true"
      className={joinClasses(
        "flex h-4 w-4 shrink-0 items-center justify-center rounded border",
        className,
        ticked ? "border-indigo-600 bg-indigo-600 text-white" : "border-slate-300 bg-white",
      )}
    >
      {ticked && <Check size={12} strokeWidth={3} />}
    </span>
  );
}
