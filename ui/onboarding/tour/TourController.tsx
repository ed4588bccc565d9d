import { useEffect, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router-dom";
import { aboveTourDialogHas } from "../../shell/kit";
import { useDataStore } from "../../store";
import { buildTourContext, buildTourSteps, type TourStep } from "../tour-steps";
import { useRunningTour } from "./runningTour";
import { TourCard } from "./TourCard";
import { useTourStore } from "./tourStore";
import { useTargetRect } from "./useTargetRect";

/** The steps of this tour, built once from the data as they are when it
 * starts; later changes of the data do not change them. */
function buildStepsOnce(): TourStep[] {
  const { startWithImport, demoAdded } = useTourStore.getState();
  return buildTourSteps(buildTourContext(useDataStore.getState().db, startWithImport, demoAdded));
}

function useTourKeys(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      // An import's dialog above the tour has the keys: Escape closes it and
      // the arrows move through its choices, none of them the tour's.
      if (aboveTourDialogHas(event.target)) return;
      const tour = useTourStore.getState();
      const action =
        event.key === "ArrowRight" ? tour.next : event.key === "ArrowLeft" ? tour.back : event.key === "Escape" ? tour.finish : null;
      if (!action) return;
      event.preventDefault();
      action();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}

/** Walks the steps over the real pages: goes to each step's route, finds
 * its target and shows the card. */
export function TourController() {
  const [steps] = useState(buildStepsOnce);
  const storedStep = useTourStore((state) => state.step);
  const { next, back, finish, setTotal } = useTourStore.getState();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const navigatedFor = useRef<number | null>(null);

  useEffect(() => {
    setTotal(steps.length);
    if (steps.length === 0) finish();
  }, [steps, setTotal, finish]);

  useEffect(() => {
    useRunningTour.setState({ steps });
    return () => useRunningTour.setState({ steps: null });
  }, [steps]);

  useTourKeys();

  const index = Math.min(storedStep, steps.length - 1);
  const step = index >= 0 ? steps[index] : undefined;
  const onRoute = step !== undefined && pathname === step.route;

  useEffect(() => {
    if (!step || onRoute) return;
    // Once per step: a route that sends the user elsewhere is not pushed
    // again and again.
    if (navigatedFor.current === index) return;
    navigatedFor.current = index;
    navigate(step.route);
  }, [step, index, onRoute, navigate]);

  const rect = useTargetRect(step?.target, onRoute, index);

  if (!step) return null;
  return (
    <TourCard
      step={step}
      index={index}
      total={steps.length}
      rect={rect}
      onNext={next}
      onBack={back}
      onSkip={finish}
    />
  );
}
