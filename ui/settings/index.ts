// What the app uses of the settings: the settings page with its dialogs, the
// history page and the update panel.
export { SettingsDialogs, SettingsPage } from "./page";
export { HistoryPage } from "./history";
export { UpdatePanel } from "./update";
