import type { ReactNode } from "react";

/** A few words in the italic serif accent of the onboarding headings. */
export function SerifAccent({ children }: { children: ReactNode }) {
  return <span className="font-serif text-[1.06em] font-normal italic tracking-[0.005em]">{children}</span>;
}
