// What other subsystems use of the list export.
export { ExportBar, type ExportBarProps } from "./export/ExportBar";
export { MailMergeDialog, type MailMergeDialogProps } from "./export/MailMergeDialog";
export { saveExportFile, csvExportFilter, type ExportFilter } from "./export/saveExportFile";
export { copyToClipboard } from "./export/copyToClipboard";
export { buildBccMailto, isMailtoTooLong, mailtoMaxLength } from "./export/bccMailto";
export {
  contactsCsv,
  contactsCsvColumns,
  mailMergeCsv,
  mailMergeCsvColumns,
  type ContactsCsvRow,
  type MailMergeCsvRow,
} from "./export/exportCsv";
export { addressBlock } from "./export/addressBlock";
export { germanDate } from "./export/germanDate";
export {
  contactsCsvFileName,
  eventFileSlug,
  fileSlug,
  groupFileSlug,
  mailMergeCsvFileName,
  todayLocalDate,
  umlautMap,
} from "./export/fileNames";

// What other subsystems use of the list import: its flow from the chosen
// files to the committed import, the drop zone, the sheet selection, and the
// conflict queue with its part of the store that shows the reports.
export {
  useImportFlow,
  type ImportFlow,
  type ImportFlowCallbacks,
  type ImportStatus,
  type SheetSelection,
} from "./flow/useImportFlow";
export type { ImportOutcome } from "./flow/commitImport";
export { FileDropZone, type FileDropZoneProps } from "./flow/FileDropZone";
export { SheetSelectionDialog, type SheetSelectionDialogProps } from "./flow/SheetSelectionDialog";
export { ImportConflictQueue } from "./review";
export {
  importQueueSlice,
  initialImportQueue,
  type ImportQueueSlice,
  type ImportQueueState,
  type ReportShower,
} from "./flow/importQueueSlice";
export type { ImportFile } from "./import";
