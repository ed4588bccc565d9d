// What the page needs of the guided tour: its start, whether it runs just
// now (an import's conflicts wait for it), and whether any of it (the tour
// or its finish dialog) is still open.
import { currentTourPhase, startTourFromSettings, useTourStore } from "../../onboarding";

export { startTourFromSettings };

export function tourRunsNow(): boolean {
  return currentTourPhase() === "tour";
}

export function useTourActive(): boolean {
  return useTourStore((state) => state.phase !== "idle");
}
