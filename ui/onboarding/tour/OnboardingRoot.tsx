import { useEffect } from "react";
import { useDataStore } from "../../store";
import { hasOwnData } from "..";
import { TourController } from "./TourController";
import { TourFinishDialog } from "./TourFinishDialog";
import { removeDemoDataAfterTour, startTourWithDemoData, startTourWithOwnData } from "./tourEntry";
import { useTourStore } from "./tourStore";
import { WelcomeDialog } from "./WelcomeDialog";

function Welcome() {
  const hasData = useDataStore((state) => hasOwnData(state.db));
  const close = useTourStore((state) => state.close);
  return <WelcomeDialog hasData={hasData} onStartOwn={startTourWithOwnData} onStartDemo={startTourWithDemoData} onSkip={close} />;
}

function Finish() {
  const demoRemoved = useTourStore((state) => state.demoRemoved);
  const close = useTourStore((state) => state.close);
  return <TourFinishDialog demoRemoved={demoRemoved} onClose={close} />;
}

/** The welcome, the tour or its finish dialog, by the onboarding phase. */
export function OnboardingRoot() {
  const phase = useTourStore((state) => state.phase);
  const demoAdded = useTourStore((state) => state.demoAdded);

  // The sample data that this tour added leave as soon as it is over,
  // however it ended.
  useEffect(() => {
    if (phase === "done" && demoAdded) removeDemoDataAfterTour();
  }, [phase, demoAdded]);

  switch (phase) {
    case "welcome":
      return <Welcome />;
    case "tour":
      return <TourController />;
    case "done":
      return <Finish />;
    default:
      return null;
  }
}
