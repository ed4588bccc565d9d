import type { LabeledAction } from "./uiStore";

/** The summary of an action that a report dialog shows: `problems` are
 * listed under the reading notes; the action leaves the dialog open. */
export interface ActionReport {
  title: string;
  lines: string[];
  problems: string[];
  action?: LabeledAction;
}

/** A report of one line and no problems. */
export function simpleReport(title: string, line: string): ActionReport {
  return { title, lines: [line], problems: [] };
}
