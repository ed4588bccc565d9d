import { joinClasses } from "./joinClasses";

export type KeyCapsTone = "light" | "onPrimary";

const toneClasses: Record<KeyCapsTone, string> = {
  light: "border-slate-300 bg-white text-slate-500 shadow-[0_1px_0_#cbd5e1]",
  onPrimary: "border-white/30 bg-white/15 text-white/85",
};

export interface KeyCapsProps {
  caps: readonly string[];
  tone?: KeyCapsTone;
  className?: string;
}

export function KeyCaps({ caps, tone = "light", className }: KeyCapsProps) {
  return (
    <span aria-hidden="true" className={joinClasses("inline-flex items-center gap-0.5", className)}>
      {caps.map((cap, index) => (
        <kbd
          key={index}
          className={joinClasses(
            "inline-flex h-[18px] min-w-[18px] items-center justify-center rounded border px-1 font-sans text-[11px] font-medium leading-none",
            toneClasses[tone],
          )}
        >
          {cap}
        </kbd>
      ))}
    </span>
  );
}
