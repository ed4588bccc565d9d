export { demoIdPrefix, isDemoId } from "./sampleDataIds";
export { birthdayInDays, daysFromTodayNoon, ymd } from "./sampleDataDates";
export {
  demoContacts,
  demoEvents,
  demoGroupName,
  demoGroups,
  sampleContactId,
  type DemoContactSeed,
  type DemoEventSeed,
  type DemoGroupSeed,
} from "./sampleDataSeeds";
export {
  addDemoData,
  buildDemoData,
  countDemoData,
  hasDemoData,
  hasOwnData,
  removeDemoData,
  type DemoData,
} from "./sampleData";
export {
  OnboardingRoot,
  currentTourPhase,
  initialTourState,
  shouldShowWelcome,
  startTourFromSettings,
  useTourContactRow,
  useTourStore,
} from "./tour";
