// What the page needs of the guided tour: its start, and whether it runs
// just now (an import's conflicts wait for it).
import { currentTourPhase, startTourFromSettings } from "../../onboarding/tour";

export { startTourFromSettings };

export function tourRunsNow(): boolean {
  return currentTourPhase() === "tour";
}
