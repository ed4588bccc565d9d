// Where the shell meets the guided tour. Until the tour exists it counts as
// idle and no welcome is offered; the tour replaces these two bodies.

/** The tour's phase at this moment; the shortcuts act only while it is "idle". */
export function currentTourPhase(): string {
  return "idle";
}

/** Asked once per mount of the app, right after the database has loaded. */
export async function offerWelcome(): Promise<void> {}
