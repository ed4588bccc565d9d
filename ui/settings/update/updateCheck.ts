import { check, type UpdateInfo } from "../../bridge/updater";

// One check per run: every panel that mounts takes this same promise, so
// opening and closing pages never asks the network twice. A failed check
// stays failed until the next start.
let updateCheck: Promise<UpdateInfo | null> | null = null;

/** The update check of this run, started on the first call. */
export function checkForUpdateOnce(): Promise<UpdateInfo | null> {
  // Started inside an async function, so a transport that throws at once
  // still gives a rejected check rather than an exception here.
  updateCheck ??= (async () => check())();
  return updateCheck;
}

/** Tests only: forgets the check, as a new start would. */
export function forgetUpdateCheck(): void {
  updateCheck = null;
}
