import type { ReactNode } from "react";
import { joinClasses } from "./joinClasses";

export const badgeTones = {
  slate: "bg-slate-100 text-slate-600",
  indigo: "bg-brand-tint text-indigo-700",
  teal: "bg-teal-50 text-teal-700",
  rose: "bg-rose-50 text-rose-700",
  amber: "bg-amber-50 text-amber-700",
} as const;

export type BadgeTone = keyof typeof badgeTones;

export interface BadgeProps {
  children?: ReactNode;
  tone?: BadgeTone;
  className?: string;
  onRemove?: () => void;
  /** The remove button's accessible name, which says what it removes. */
  removeLabel?: string;
}

export function Badge({ children, tone = "slate", className, onRemove, removeLabel = "Entfernen" }: BadgeProps) {
  return (
    <span
      className={joinClasses(
        "inline-flex items-center gap-1 rounded-full px-2.5 py-1 text-xs font-bold transition-colors duration-200 ease-brand",
        badgeTones[tone],
        className,
      )}
    >
      {children}
      {onRemove && (
        <button
          type="button"
          aria-label={removeLabel}
          onClick={onRemove}
          className="-mr-1 inline-flex h-4 w-4 items-center justify-center rounded-full hover:bg-slate-900/10"
        >
          <svg width="10" height="10" viewBox="0 0 10 10" fill="none" aria-hidden="true">
            <path d="M2 2l6 6M8 2L2 8" stroke="currentColor" strokeWidth="1.5" strokeLinecap="round" />
          </svg>
        </button>
      )}
    </span>
  );
}
