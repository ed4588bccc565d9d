import type { ReactNode } from "react";
import { joinClasses } from "../shell/kit";

export interface SettingsCardHeaderProps {
  icon: ReactNode;
  tileClassName: string;
  title: string;
  subtitle: string;
}

/** The icon tile, title and subtitle at the top of a settings card. */
export function SettingsCardHeader({ icon, tileClassName, title, subtitle }: SettingsCardHeaderProps) {
  return (
    <header className="flex items-start gap-3">
      <span className={joinClasses("flex h-10 w-10 shrink-0 items-center justify-center rounded-xl", tileClassName)}>{icon}</span>
      <div>
        <h2 className="font-display text-base font-semibold tracking-[-0.01em] text-slate-900">{title}</h2>
        <p className="mt-0.5 text-sm text-slate-500">{subtitle}</p>
      </div>
    </header>
  );
}
