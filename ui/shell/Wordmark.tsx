import { Link } from "react-router-dom";
import { ProductInitial, joinClasses } from "./kit";

export function Wordmark({ compact }: { compact: boolean }) {
  return (
    <Link
      to="/contacts"
      title="Zur Kontaktliste"
      aria-label="Pellavo."
      className={joinClasses(
        "min-w-0 truncate font-display font-semibold tracking-tight text-slate-900",
        compact ? "text-[14px]" : "text-[15px]",
      )}
    >
      <ProductInitial className="mr-[0.07em] inline-block h-[0.7em] w-[0.607em] overflow-visible align-baseline text-brand" />
      ellavo.
    </Link>
  );
}
