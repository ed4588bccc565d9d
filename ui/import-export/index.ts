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
