import { countPhrase } from "../../model";
import { LiveRegion } from "./LiveRegion";

/** The size of a selection, for screen readers only, in a region that is in
 * the page before the bar that shows it on screen comes with the first
 * tick. Says nothing while nothing is selected. */
export function SelectionCount({ count }: { count: number }) {
  return (
    <LiveRegion kind="status" className="sr-only">
      {count > 0 ? `${countPhrase(count, "Kontakt", "Kontakte")} ausgewählt` : null}
    </LiveRegion>
  );
}
