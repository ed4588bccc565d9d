// Where the shell meets the guided tour.

import { shouldShowWelcome, useTourStore, type TourPhase } from "../onboarding/tour";

/** The tour's phase at this moment; the shortcuts act only while it is "idle". */
export function currentTourPhase(): TourPhase {
  return useTourStore.getState().phase;
}

/** Asked once per mount of the app, right after the database has loaded:
 * the welcome opens when no onboarding marker exists. Never rejects. */
export async function offerWelcome(): Promise<void> {
  if (await shouldShowWelcome()) useTourStore.getState().openWelcome();
}
