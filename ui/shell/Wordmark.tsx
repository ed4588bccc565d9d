import { Link } from "react-router-dom";
import { joinClasses } from "./kit";

/** The product's initial as a stroked letter mark in the current colour. */
function LetterMark() {
  return (
    <svg
      viewBox="0 0 17 28"
      aria-hidden="true"
      fill="none"
      stroke="currentColor"
      strokeWidth={4.2}
      strokeLinecap="round"
      strokeLinejoin="round"
      className="mr-[0.07em] inline-block h-[0.7em] w-[0.607em] overflow-visible align-baseline text-brand"
    >
      <path d="M2.6 25.9V2.6h6a6 6 0 0 1 0 12h-6" />
    </svg>
  );
}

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
      <LetterMark />
      ellavo.
    </Link>
  );
}
