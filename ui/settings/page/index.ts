// The settings page: tour and sample data, the list import's card with its
// sheet selection and conflict queue, backups, statistics and deleting all
// data.
export { SettingsPage } from "./SettingsPage";
export { SettingsDialogs } from "./SettingsDialogs";
