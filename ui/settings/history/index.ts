// The history page: the change log by day, taking back single entries and
// clearing the log.
export { HistoryPage } from "./HistoryPage";
export { HistoryEntryDetails } from "./HistoryEntryDetails";
export { dayHeading, formatBytes, localDayKey, timeFormat } from "./historyFormat";
export { groupByDay, type HistoryDay } from "./historyDays";
