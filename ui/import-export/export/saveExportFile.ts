import { invoke } from "../../bridge/invoke";
import { utf8PiecesOf } from "../../model";
import { bytePieces, exportPieceBytes } from "./exportPieces";

/** The file type the save dialog offers: its shown name and its extensions
 * without a dot. */
export interface ExportFilter {
  name: string;
  extensions: string[];
}

export const csvExportFilter: ExportFilter = { name: "CSV-Datei", extensions: ["csv"] };

/** What an export file holds: a text, its UTF-8 bytes, or those bytes in
 * pieces of any size, in their order. */
export type ExportContents = string | Uint8Array | readonly Uint8Array[];

/** Asks for a target in the native save dialog and has the host write the
 * contents there. Gives false when the user cancelled (nothing is written);
 * rejects with the dialog's or the host's error, the latter a German
 * sentence, or with the failure of the contents. Bytes, and a text of more
 * than a piece, travel as bytes in pieces of at most `exportPieceBytes`, so
 * that a file of many megabytes is neither copied into one call's JSON nor
 * parsed out of it, and such a text is encoded a piece at a time.
 *
 * Contents still being made may be given as their promise: the dialog opens
 * at once, and they are waited for once a target has been chosen. */
export async function saveExportFile(
  suggestedName: string,
  text: ExportContents | Promise<ExportContents>,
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
  else await writeExportPieces(path, typeof made === "string" ? utf8PiecesOf(made, exportPieceBytes) : bytePieces(ArrayBuffer.isView(made) ? [made] : made));
  return true;
}

/** The host gathers the pieces beside the file and puts them in its place
 * with the last one: `append` on every piece after the first, `more` on
 * every piece before the last. */
async function writeExportPieces(path: string, pieces: Iterable<Uint8Array>): Promise<void> {
  const iterator = pieces[Symbol.iterator]();
  let current = iterator.next();
  let first = true;
  while (!current.done) {
    const next = iterator.next();
    await invoke("write_export", { path, ...(first ? {} : { append: true }), ...(next.done ? {} : { more: true }) }, current.value);
    current = next;
    first = false;
  }
}
