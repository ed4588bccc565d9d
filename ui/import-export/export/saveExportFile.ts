import { invoke } from "../../bridge/invoke";

/** The file type the save dialog offers: its shown name and its extensions
 * without a dot. */
export interface ExportFilter {
  name: string;
  extensions: string[];
}

export const csvExportFilter: ExportFilter = { name: "CSV-Datei", extensions: ["csv"] };

/** Asks for a target in the native save dialog and has the host write the
 * text there. Gives false when the user cancelled (nothing is written);
 * rejects with the dialog's or the host's error, the latter a German
 * sentence, or with the failure of the text.
 *
 * A text still being made may be given as its promise: the dialog opens at
 * once, and the text is waited for once a target has been chosen. */
export async function saveExportFile(suggestedName: string, text: string | Promise<string>, filter: ExportFilter): Promise<boolean> {
  const contents = Promise.resolve(text);
  // Not waited for when the user cancels: its failure then counts for nothing.
  contents.catch(() => {});
  const { save } = await import("../../bridge/dialog");
  const path = await save({ defaultPath: suggestedName, filters: [{ name: filter.name, extensions: [...filter.extensions] }] });
  if (typeof path !== "string") return false;
  await invoke("write_export", { path, contents: await contents });
  return true;
}
