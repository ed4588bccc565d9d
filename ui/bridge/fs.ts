// The file service. Every path is relative to the application data folder;
// the empty path names the folder itself. Failures reject with the host's
// German error text.

import { invoke, invokePieces } from "./invoke";

export interface DirEntry {
  name: string;
  isFile: boolean;
  isDirectory: boolean;
  isSymlink: boolean;
  /** Bytes of a file; 0 for any other entry. */
  size: number;
}

const utf8Encoder = new TextEncoder();
// The default decoder drops a leading byte-order mark and reads invalid
// sequences as U+FFFD, which is what "read text" promises. Decoded in one
// piece: decoded while the bytes arrive, the text of a large file parsed
// markedly slower.
const utf8Decoder = new TextDecoder("utf-8");

export function exists(path: string): Promise<boolean> {
  return invoke<boolean>("plugin:fs|exists", { path });
}

export async function mkdir(path: string, options: { recursive?: boolean } = {}): Promise<void> {
  await invoke("plugin:fs|mkdir", { path, recursive: options.recursive ?? false });
}

export function readDir(path: string): Promise<DirEntry[]> {
  return invoke<DirEntry[]>("plugin:fs|read_dir", { path });
}

export async function readFile(path: string): Promise<Uint8Array> {
  return invoke<Uint8Array>("plugin:fs|read_file", { path });
}

/** The file's bytes in the pieces in which they arrived: a large file is
 * then never copied into one buffer. */
export function readFilePieces(path: string): Promise<Uint8Array[]> {
  return invokePieces("plugin:fs|read_file", { path });
}

/** The file decoded as UTF-8: a leading byte-order mark is dropped, invalid
 * bytes read as U+FFFD. */
export async function readTextFile(path: string): Promise<string> {
  const bytes = await invoke<Uint8Array>("plugin:fs|read_text_file", { path });
  return utf8Decoder.decode(bytes);
}

/** Answers only once the data are flushed to the device. */
export async function writeFile(path: string, data: Uint8Array): Promise<void> {
  await invoke("plugin:fs|write_file", { path }, data);
}

/** Answers only once the data are flushed; `append` adds to the end and
 * creates a missing file. */
export async function writeTextFile(path: string, text: string, options: { append?: boolean } = {}): Promise<void> {
  await writeTextBytes(path, utf8Encoder.encode(text), options);
}

/** `writeTextFile` of a text given as its UTF-8 bytes. */
export async function writeTextBytes(path: string, bytes: Uint8Array, options: { append?: boolean } = {}): Promise<void> {
  await invoke("plugin:fs|write_text_file", { path, append: options.append ?? false }, bytes);
}

/** Writes the bytes at byte `at` of the file (0: creates or replaces it;
 * else adds them at its end, which must lie at `at`), flushes them and has
 * the host read the file back: true once it holds exactly those bytes and
 * nothing after them. False when the host wrote them without that check,
 * which the caller then makes itself. A file that reads back otherwise fails
 * with the host's German text. */
export async function writeVerified(path: string, bytes: Uint8Array, at: number): Promise<boolean> {
  const answer =
    at === 0
      ? await invoke("plugin:fs|write_file", { path, verify: true }, bytes)
      : await invoke("plugin:fs|write_text_file", { path, append: true, verify: true, at }, bytes);
  return answer === true;
}

export async function copyFile(fromPath: string, toPath: string): Promise<void> {
  await invoke("plugin:fs|copy_file", { fromPath, toPath });
}

/** Replaces an existing target in one step. */
export async function rename(oldPath: string, newPath: string): Promise<void> {
  await invoke("plugin:fs|rename", { oldPath, newPath });
}

export async function remove(path: string, options: { recursive?: boolean } = {}): Promise<void> {
  await invoke("plugin:fs|remove", { path, recursive: options.recursive ?? false });
}
