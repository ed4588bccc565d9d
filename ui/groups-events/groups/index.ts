// The groups pages, and the contact picker that the event pages use too.
export { ContactPicker, type ContactPickerProps } from "./ContactPicker";
export { GroupsPage } from "./GroupsPage";
export { GroupDetailPage } from "./GroupDetailPage";
export { GroupForm, type GroupFormProps } from "./GroupForm";
export { useNameOrderAhead } from "./nameOrder";
