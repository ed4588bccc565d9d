// The event pages, for the route table.
export { EventsPage } from "./EventsPage";
export { EventDetailPage } from "./EventDetailPage";
export { EventForm, type EventFormProps } from "./EventForm";
