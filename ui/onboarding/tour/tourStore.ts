// The onboarding phase: the welcome, the running tour and its finish dialog.
// Each action acts only from the phases that lead to it, so a late call (a
// welcome asked for again while a tour runs) cannot wipe a running tour.

import { create } from "zustand";
import { writeOnboardingMarker } from "./marker";

export type TourPhase = "idle" | "welcome" | "tour" | "done";

export interface TourState {
  phase: TourPhase;
  step: number;
  total: number;
  demoAdded: boolean;
  demoRemoved: boolean;
  startWithImport: boolean;
}

export interface TourStore extends TourState {
  openWelcome: () => void;
  startTour: (demoAdded: boolean, startWithImport?: boolean) => void;
  setTotal: (total: number) => void;
  next: () => void;
  back: () => void;
  finish: () => void;
  markDemoRemoved: () => void;
  close: () => void;
}

export const initialTourState: TourState = {
  phase: "idle",
  step: 0,
  total: 0,
  demoAdded: false,
  demoRemoved: false,
  startWithImport: false,
};

export const useTourStore = create<TourStore>()((set, get) => {
  const inPhase = (...phases: TourPhase[]) => phases.includes(get().phase);
  return {
    ...initialTourState,

    openWelcome() {
      if (!inPhase("idle")) return;
      set({ phase: "welcome", step: 0, demoAdded: false, demoRemoved: false, startWithImport: false });
    },

    startTour(demoAdded, startWithImport = false) {
      if (!inPhase("welcome", "idle")) return;
      void writeOnboardingMarker();
      set({ phase: "tour", step: 0, demoAdded, startWithImport, demoRemoved: false });
    },

    setTotal(total) {
      if (inPhase("tour") && get().total !== total) set({ total });
    },

    next() {
      if (!inPhase("tour")) return;
      const { step, total } = get();
      if (total > 0 && step + 1 >= total) set({ phase: "done" });
      else set({ step: step + 1 });
    },

    back() {
      if (inPhase("tour")) set({ step: Math.max(0, get().step - 1) });
    },

    finish() {
      if (inPhase("tour")) set({ phase: "done" });
    },

    markDemoRemoved() {
      if (inPhase("done")) set({ demoAdded: false, demoRemoved: true });
    },

    close() {
      if (!inPhase("welcome", "done")) return;
      void writeOnboardingMarker();
      set({ phase: "idle", step: 0 });
    },
  };
});

/** The phase at this moment, for code outside components. */
export function currentTourPhase(): TourPhase {
  return useTourStore.getState().phase;
}
