export type { TourContact, TourContext, TourGroup, TourPlacement, TourStep, TourStepId } from "./types";
export { fullNameOrDefault, searchProbe } from "./contactNames";
export {
  contactRowAttribute,
  contactRowTarget,
  cssString,
  navTarget,
  tourAnchors,
  tourNavItems,
  tourTarget,
  type TourAnchor,
} from "./anchors";
export { buildTourContext } from "./tourContext";
export { buildTourSteps } from "./tourSteps";
