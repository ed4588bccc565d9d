// The settings page's report on screen and, as the import's part of this
// store, the conflict queue of its last import, kept outside the page: the
// app shows both beside its pages.

import { create } from "zustand";
import { importQueueSlice, initialImportQueue, type ImportQueueSlice, type ImportQueueState } from "../../import-export";
import type { ActionReport } from "../../shell";

export interface SettingsDialogsState extends ImportQueueState {
  /** The report on screen; a new one replaces it. */
  report: ActionReport | null;
}

export interface SettingsDialogsStore extends SettingsDialogsState, ImportQueueSlice {
  showReport: (report: ActionReport) => void;
  closeReport: () => void;
}

export const initialSettingsDialogs: SettingsDialogsState = { report: null, ...initialImportQueue };

export const useSettingsDialogs = create<SettingsDialogsStore>()((set, get) => ({
  report: null,
  showReport: (report) => set({ report }),
  closeReport: () => set({ report: null }),
  ...importQueueSlice(set, get),
}));
