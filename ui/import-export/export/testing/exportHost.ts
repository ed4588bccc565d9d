// A stand-in for the save dialog and the host's export writer in tests: the
// dialog answers from a queue (a path, or null for cancel), the writer takes
// only paths the dialog returned, as the host does, and the written files
// are kept by path.

import type { InvokeArgs } from "../../../bridge/invoke";
import { MemoryFs, osErrorText } from "../../../bridge/testing/memoryFs";

export interface ExportHost {
  mem: MemoryFs;
  /** What the next save dialogs answer, in order; when empty they cancel. */
  dialogAnswers: Array<string | null>;
  /** The options of every save dialog opened. */
  dialogs: InvokeArgs[];
  /** The files `write_export` wrote, by path. */
  written: Map<string, string>;
  /** The same files as bytes. */
  writtenBytes: Map<string, Uint8Array>;
  /** The number of bytes each `write_export` call carried, in order. */
  pieceSizes: number[];
  /** The number of `write_export` calls. */
  calls: number;
  /** Makes the next `write_export` fail with this text. */
  failNextWrite: (text: string) => void;
  undo: () => void;
}

export const noSpaceWriteError = `Schreiben fehlgeschlagen: ${osErrorText("ENOSPC")}`;

export function installExportHost(): ExportHost {
  const mem = new MemoryFs();
  const failures: string[] = [];
  const chosen = new Set<string>();
  const host: ExportHost = {
    mem,
    dialogAnswers: [],
    dialogs: [],
    written: new Map(),
    writtenBytes: new Map(),
    pieceSizes: [],
    calls: 0,
    failNextWrite: (text) => failures.push(text),
    undo: () => {},
  };
  mem.otherCommands.set("plugin:dialog|save", (args) => {
    host.dialogs.push(args);
    const answer = host.dialogAnswers.shift() ?? null;
    if (answer !== null) chosen.add(answer);
    return answer;
  });
  // The text comes as `contents`, or as its UTF-8 bytes that the call
  // carries, which `append` adds to the file's.
  mem.otherCommands.set("write_export", (args, body) => {
    host.calls += 1;
    const failure = failures.shift();
    if (failure !== undefined) throw failure;
    if (typeof args.path !== "string") throw "Argument „path“ fehlt oder ist ungültig.";
    if (body === undefined && typeof args.contents !== "string") throw "Argument „contents“ fehlt oder ist ungültig.";
    if (!chosen.has(args.path)) throw `Zugriff verweigert: „${args.path}“ wurde nicht im Speichern-Dialog gewählt.`;
    const added = body ?? new TextEncoder().encode(args.contents as string);
    if (body !== undefined) host.pieceSizes.push(body.length);
    const before = args.append === true ? (host.writtenBytes.get(args.path) ?? new Uint8Array()) : new Uint8Array();
    const file = new Uint8Array(before.length + added.length);
    file.set(before);
    file.set(added, before.length);
    host.writtenBytes.set(args.path, file);
    host.written.set(args.path, new TextDecoder().decode(file));
    return null;
  });
  host.undo = mem.install();
  return host;
}
