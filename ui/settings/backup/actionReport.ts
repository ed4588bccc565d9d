import type { LabeledAction } from "../../shell";

/** The summary of an action that the settings page shows in its report
 * dialog; `problems` are listed under the reading notes. */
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
