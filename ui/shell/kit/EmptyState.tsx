import type { ReactNode } from "react";
import { focusFallbackAttribute } from "./focusRescue";

export interface EmptyStateProps {
  icon?: ReactNode;
  title: ReactNode;
  description?: ReactNode;
  action?: ReactNode;
}

/** Takes the focus when the last row of its list went with it. */
export function EmptyState({ icon, title, description, action }: EmptyStateProps) {
  return (
    <div
      tabIndex={-1}
      {...{ [focusFallbackAttribute]: "" }}
      className="flex animate-fade-up flex-col items-center rounded-3xl border-2 border-dashed border-brand-edge bg-white px-6 py-16 text-center"
    >
      {icon != null && (
        <div className="mb-4 flex h-14 w-14 items-center justify-center rounded-2xl border border-brand-edge bg-gradient-to-br from-indigo-50 to-violet-50 text-indigo-400 shadow-soft">
          {icon}
        </div>
      )}
      <h3 className="font-display text-[15px] font-semibold tracking-tight text-slate-900">{title}</h3>
      {description != null && <p className="mt-1 max-w-sm text-sm text-slate-500">{description}</p>}
      {action != null && <div className="mt-5">{action}</div>}
    </div>
  );
}
