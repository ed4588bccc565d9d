import { useEffect } from "react";
import { countPhrase } from "../../model";
import { announce } from "./announcer";

/** Tells the size of a selection to screen readers, through the page's
 * announcer: a region that is in the page before the bar that shows the
 * count on screen comes with the first tick. Says nothing while nothing is
 * selected. */
export function SelectionCount({ count }: { count: number }) {
  useEffect(() => {
    if (count > 0) announce(`${countPhrase(count, "Kontakt", "Kontakte")} ausgewählt`);
  }, [count]);
  return null;
}
