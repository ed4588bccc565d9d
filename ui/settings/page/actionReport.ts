// The report dialog's content belongs to this page; the backup card builds
// the same shape, so it is defined once, beside that card.
export { simpleReport, type ActionReport } from "../backup";
