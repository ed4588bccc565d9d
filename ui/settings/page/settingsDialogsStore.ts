// The settings page's report on screen and the conflict queue of its last
// import, kept outside the page: a queue held back for the guided tour comes
// when the tour is over, also when the user closed the report or the tour
// went on to other pages meanwhile.

import { create } from "zustand";
import type { ImportConflict } from "../../import-export/planner";
import type { ActionReport } from "./actionReport";

export interface SettingsDialogsState {
  /** The report on screen; a new one replaces it. */
  report: ActionReport | null;
  /** The conflicts of the last import that left any. */
  queue: ImportConflict[] | null;
  /** The queue waits while the tour runs, until the report's action. */
  tourHold: boolean;
}

export interface SettingsDialogsStore extends SettingsDialogsState {
  showReport: (report: ActionReport) => void;
  closeReport: () => void;
  /** A later import's conflicts replace those of an earlier one. */
  queueConflicts: (pending: ImportConflict[], holdForTour: boolean) => void;
  releaseTourHold: () => void;
  clearQueue: () => void;
}

export const initialSettingsDialogs: SettingsDialogsState = { report: null, queue: null, tourHold: false };

export const useSettingsDialogs = create<SettingsDialogsStore>()((set) => ({
  ...initialSettingsDialogs,
  showReport: (report) => set({ report }),
  closeReport: () => set({ report: null }),
  queueConflicts: (pending, holdForTour) => set({ queue: pending, tourHold: holdForTour }),
  releaseTourHold: () => set({ tourHold: false }),
  clearQueue: () => set({ queue: null, tourHold: false }),
}));
