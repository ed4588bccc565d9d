// Starting the tour, with the user's own records or with the sample data,
// and taking the sample data out again when the tour that added them ends.
// These read the data store's current state, not a rendered one. Their
// whole-database changes are recorded under their labels but never offered
// for undo.

import type { Database } from "../../model";
import { useDataStore } from "../../store";
import { addDemoData, hasDemoData, hasOwnData, removeDemoData } from "..";
import { useTourStore } from "./tourStore";

export const demoAddedLabel = "Übungsdaten für den Rundgang angelegt";
export const demoRemovedLabel = "Übungsdaten nach dem Rundgang entfernt";

function currentDb(): Database {
  return useDataStore.getState().db;
}

function isEmpty(db: Database): boolean {
  return db.contacts.length === 0 && db.groups.length === 0 && db.events.length === 0;
}

/** A tour can start only from the welcome or with nothing of the onboarding
 * open; sample data are never added for a tour that would not start. */
function canStart(): boolean {
  const { phase } = useTourStore.getState();
  return phase === "welcome" || phase === "idle";
}

function addDemoDataForTour(db: Database): void {
  void useDataStore.getState().replaceAll(addDemoData(db), demoAddedLabel, { undoable: false });
}

/** "Rundgang starten" on the settings page: sample data only when the
 * database holds no record at all. */
export function startTourFromSettings(): void {
  if (!canStart()) return;
  const db = currentDb();
  const empty = isEmpty(db);
  if (empty) addDemoDataForTour(db);
  useTourStore.getState().startTour(empty);
}

/** A user without own records begins at the import step. */
export function startTourWithOwnData(): void {
  if (!canStart()) return;
  useTourStore.getState().startTour(false, !hasOwnData(currentDb()));
}

/** Sample data already present (loaded on the settings page) stay after the
 * tour; only those added here leave again. */
export function startTourWithDemoData(): void {
  if (!canStart()) return;
  const db = currentDb();
  const add = !hasDemoData(db);
  if (add) addDemoDataForTour(db);
  useTourStore.getState().startTour(add);
}

/** Once per ended tour that added them: a second call finds nothing to do. */
export function removeDemoDataAfterTour(): void {
  const { phase, demoAdded } = useTourStore.getState();
  if (phase !== "done" || !demoAdded) return;
  useDataStore.getState().replaceAll(removeDemoData(currentDb()), demoRemovedLabel, { undoable: false });
  useTourStore.getState().markDemoRemoved();
}

