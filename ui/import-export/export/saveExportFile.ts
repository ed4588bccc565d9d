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
 * sentence, or with the failure of the text. A text given as its UTF-8 bytes,
 * or one of more than a piece, travels as bytes in pieces, so that a file of
 * many megabytes is neither copied into one call's JSON nor parsed out of it.
 *
 * A text still being made may be given as its promise: the dialog opens at
 * once, and the text is waited for once a target has been chosen. */
export async function saveExportFile(
  suggestedName: string,
  text: string | Uint8Array | Promise<string | Uint8Array>,
  filter: ExportFilter,
): Promise<boolean> {
  const contents = Promise.resolve(text);
  // Not waited for when the user cancels: its failure then counts for nothing.
  contents.catch(() => {});
  const { save } = await import("../../bridge/dialog");
  const path = await save({ defaultPath: suggestedName, filters: [{ name: filter.name, extensions: [...filter.extensions] }] });
  if (typeof path !== "string") return false;
  const made = await contents;
  // A UTF-16 unit takes at most 3 bytes in UTF-8: a text this short fits one piece.
  if (typeof made === "string" && made.length <= exportPieceBytes / 3) await invoke("write_export", { path, contents: made });
  else await writeExportPieces(path, typeof made === "string" ? new TextEncoder().encode(made) : made);
  return true;
}

/** The bytes one call carries at most: one body of many megabytes holds
 * both the page and the window while the engine hands it over. */
export const exportPieceBytes = 1 << 20;

/** The first piece replaces the file, the others are added at its end. */
async function writeExportPieces(path: string, bytes: Uint8Array): Promise<void> {
  let at = 0;
  do {
    const piece = bytes.subarray(at, at + exportPieceBytes);
    await invoke("write_export", at === 0 ? { path } : { path, append: true }, piece);
    at += piece.length;
  } while (at < bytes.length);
}
