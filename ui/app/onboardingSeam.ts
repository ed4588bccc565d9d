// Where the shell meets the guided tour.

import { currentTourPhase, shouldShowWelcome, useTourStore } from "../onboarding";

/** The shortcuts act only while the tour's phase is "idle". */
export function shortcutsAllowed(): boolean {
  return currentTourPhase() === "idle";
}

/** Set on the document's root element once the start has decided whether
 * to welcome: whoever checks that no welcome comes waits for it. */
export const welcomeSettledAttribute = "data-welcome-settled";

/** Asked once per mount of the app, right after the database has loaded:
 * the welcome opens when no onboarding marker exists. Never rejects. */
export async function offerWelcome(): Promise<void> {
  if (await shouldShowWelcome()) useTourStore.getState().openWelcome();
  document.documentElement.setAttribute(welcomeSettledAttribute, "");
}
