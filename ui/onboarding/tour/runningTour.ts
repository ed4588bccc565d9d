// The steps of the tour that runs now, for a page that helps a step find its
// target: the contact list renders only the rows near the view.

import { create } from "zustand";
import type { TourStep } from "../tour-steps";
import { useTourStore } from "./tourStore";

export const useRunningTour = create<{ steps: readonly TourStep[] | null }>()(() => ({ steps: null }));

/** The id of the contact whose row the tour's current step points at, or
 * null when it points at none or no tour runs. */
export function useTourContactRow(): string | null {
  const steps = useRunningTour((state) => state.steps);
  // The id itself is selected, so a page renders again only when it changes,
  // not on every step.
  return useTourStore((state) => {
    if (steps === null || steps.length === 0 || state.phase !== "tour") return null;
    return steps[Math.min(state.step, steps.length - 1)].contactRow ?? null;
  });
}
