// The onboarding: the marker file, the welcome, the guided tour and its end.

export {
  isValidMarker,
  markerText,
  onboardingMarkerPath,
  readOnboardingMarker,
  seenTourValue,
  shouldShowWelcome,
  writeOnboardingMarker,
  type OnboardingMarker,
} from "./marker";
export { currentTourPhase, initialTourState, useTourStore, type TourPhase, type TourState, type TourStore } from "./tourStore";
export {
  demoAddedLabel,
  demoRemovedLabel,
  removeDemoDataAfterTour,
  startTourFromSettings,
  startTourWithDemoData,
  startTourWithOwnData,
} from "./tourEntry";
export {
  cardGap,
  cardWidth,
  centredCardPosition,
  placeTourCard,
  sameRect,
  spotlightPadding,
  viewportMargin,
  type CardPosition,
  type CardSide,
  type Size,
  type TargetRect,
} from "./cardPlacement";
export { useViewportSize } from "./useViewportSize";
export { useTourContactRow } from "./runningTour";
export { SerifAccent } from "./SerifAccent";
export { OnboardingRoot } from "./OnboardingRoot";
export { TourController } from "./TourController";
export { TourCard, type TourCardProps } from "./TourCard";
export { WelcomeDialog, welcomeBullets, type WelcomeDialogProps } from "./WelcomeDialog";
export { TourFinishDialog, finishCards, type TourFinishDialogProps } from "./TourFinishDialog";
