// Files dropped onto the window. WebKitGTK gives the page's drag events no
// File objects, so the host captures the drop itself and sends
//   window://files-dropped {x, y, files: [{name, size, token}]}
// with the drop point in page coordinates. A file's bytes are read through
// its token, which holds only until the next drop.

import { listen } from "./events";
import { invoke } from "./invoke";

export const filesDroppedEvent = "window://files-dropped";
export const readDroppedFileCommand = "plugin:drop|read_file";

/** A dropped file as the import takes it (name, type, bytes). */
export interface DroppedFile {
  readonly name: string;
  /** The media type; the host does not tell it, so always "". */
  readonly type: string;
  readonly size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

export interface FilesDrop {
  /** Where the files were let go, in page coordinates. */
  x: number;
  y: number;
  files: DroppedFile[];
}

interface WireFile {
  name: string;
  size: number;
  token: string;
}

function isWireFile(value: unknown): value is WireFile {
  if (typeof value !== "object" || value === null) return false;
  const file = value as Record<string, unknown>;
  return typeof file.name === "string" && typeof file.size === "number" && typeof file.token === "string";
}

function droppedFile({ name, size, token }: WireFile): DroppedFile {
  return {
    name,
    type: "",
    size,
    async arrayBuffer() {
      const bytes = await invoke<unknown>(readDroppedFileCommand, { token });
      if (!(bytes instanceof Uint8Array)) throw `Die Antwort auf „${readDroppedFileCommand}“ sind keine Bytes.`;
      return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
    },
  };
}

/** The drop the payload describes, or null when it is no drop of files. */
export function filesDropOf(payload: unknown): FilesDrop | null {
  if (typeof payload !== "object" || payload === null) return null;
  const { x, y, files } = payload as Record<string, unknown>;
  if (typeof x !== "number" || typeof y !== "number" || !Array.isArray(files)) return null;
  const valid = files.filter(isWireFile);
  if (valid.length === 0) return null;
  return { x, y, files: valid.map(droppedFile) };
}

/** Calls `handler` for every drop of files onto the window; resolves with
 * the function that ends the subscription. */
export function onFilesDropped(handler: (drop: FilesDrop) => void): Promise<() => Promise<void>> {
  return listen(filesDroppedEvent, (payload) => {
    const drop = filesDropOf(payload);
    if (drop) handler(drop);
  });
}
