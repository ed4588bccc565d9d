// Where the shell meets the guided tour.

import { currentTourPhase, shouldShowWelcome, useTourStore } from "../onboarding/tour";

/** The shortcuts act only while the tour's phase is "idle". */
export function shortcutsAllowed(): boolean {
  return currentTourPhase() === "idle";
}

/** Asked once per mount of the app, right after the database has loaded:
 * the welcome opens when no onboarding marker exists. Never rejects. */
export async function offerWelcome(): Promise<void> {
  if (await shouldShowWelcome()) useTourStore.getState().openWelcome();
}
