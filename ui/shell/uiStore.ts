import { create } from "zustand";
import { readUiPreference, sidebarCollapsedKey, writeUiPreference } from "./preferences";

/** A labelled command: a page's main action, run by ⌘N. */
export interface LabeledAction {
  label: string;
  run: () => void;
}

export interface UiStore {
  shortcutsOpen: boolean;
  openShortcuts: () => void;
  closeShortcuts: () => void;
  toggleShortcuts: () => void;
  primary: LabeledAction | null;
  setPrimary: (action: LabeledAction) => void;
  clearPrimary: () => void;
  searchWanted: boolean;
  requestSearch: () => void;
  consumeSearch: () => void;
  sidebarCollapsed: boolean;
  toggleSidebar: () => void;
}

/** A fresh store; the preference is read once, here. */
export function createUiStore() {
  return create<UiStore>()((set, get) => ({
    shortcutsOpen: false,
    openShortcuts: () => set({ shortcutsOpen: true }),
    closeShortcuts: () => set({ shortcutsOpen: false }),
    toggleShortcuts: () => set({ shortcutsOpen: !get().shortcutsOpen }),
    primary: null,
    setPrimary: (action) => set({ primary: action }),
    clearPrimary: () => set({ primary: null }),
    searchWanted: false,
    requestSearch: () => set({ searchWanted: true }),
    consumeSearch: () => set({ searchWanted: false }),
    sidebarCollapsed: readUiPreference(sidebarCollapsedKey, true),
    toggleSidebar: () => {
      const collapsed = !get().sidebarCollapsed;
      writeUiPreference(sidebarCollapsedKey, collapsed);
      set({ sidebarCollapsed: collapsed });
    },
  }));
}

export const useUiStore = createUiStore();
