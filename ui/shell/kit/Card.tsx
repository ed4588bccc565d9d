import type { HTMLAttributes } from "react";
import { joinClasses } from "./joinClasses";

/** A white card of a page: a section with its frame and padding. */
export function Card({ className, ...rest }: HTMLAttributes<HTMLElement>) {
  return <section className={joinClasses("rounded-2xl border border-edge bg-white p-5 shadow-soft", className)} {...rest} />;
}
