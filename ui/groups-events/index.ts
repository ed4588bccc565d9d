// What the app's routes use of the groups and events.
export { EventDetailPage, EventsPage } from "./events";
export { GroupDetailPage, GroupsPage } from "./groups";
