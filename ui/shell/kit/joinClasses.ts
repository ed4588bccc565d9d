import { clsx, type ClassValue } from "clsx";
import { extendTailwindMerge } from "tailwind-merge";

export type { ClassValue };

// tailwind-merge knows only Tailwind's own scale names. Without the names our
// theme adds (tailwind.config.ts), "shadow-soft" counts as a shadow colour and
// "rounded-btn" as unknown, and a caller's "shadow-none" or "rounded-xl" would
// not replace them.
const mergeClasses = extendTailwindMerge({
  extend: {
    theme: {
      borderRadius: ["btn"],
    },
    classGroups: {
      shadow: [{ shadow: ["soft", "lift", "glow", "glow-lift"] }],
      ease: [{ ease: ["brand"] }],
      animate: [{ animate: ["fade-in", "fade-up", "pop-in", "float", "tour-pulse"] }],
    },
  },
});

/** Joins class names and lets a later Tailwind utility win over an earlier
 * one for the same property, so a caller's classes override the defaults. */
export function joinClasses(...inputs: ClassValue[]): string {
  return mergeClasses(clsx(inputs));
}
