// The contacts pages, and the pieces other pages reuse.
export { ContactsPage } from "./ContactsPage";
export { ContactDetailPage } from "./ContactDetailPage";
export { ContactForm, type ContactFormProps } from "./ContactForm";
export { GroupPicker, type GroupPickerProps } from "./GroupPicker";
export { groupChipColor, type PhotoChange } from "./contactFormModel";
export { formatBirthday } from "./formatBirthday";
export { savedContactsView, type ContactsViewState } from "./contactsView";
