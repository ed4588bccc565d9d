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
  const index = useTourStore((state) => (state.phase === "tour" ? state.step : -1));
  if (steps === null || index < 0 || steps.length === 0) return null;
  return steps[Math.min(index, steps.length - 1)].contactRow ?? null;
}
