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
  /** Makes the next `write_export` fail with this text, or the one after
   * `passing` calls that go through. */
  failNextWrite: (text: string, passing?: number) => void;
  undo: () => void;
}

export const noSpaceWriteError = `Schreiben fehlgeschlagen: ${osErrorText("ENOSPC")}`;

export function installExportHost(): ExportHost {
  const mem = new MemoryFs();
  const failures: Array<string | undefined> = [];
  const chosen = new Set<string>();
  const host: ExportHost = {
    mem,
    dialogAnswers: [],
    dialogs: [],
    written: new Map(),
    writtenBytes: new Map(),
    pieceSizes: [],
    calls: 0,
    failNextWrite: (text, passing = 0) => failures.push(...new Array<undefined>(passing).fill(undefined), text),
    undo: () => {},
  };
  mem.otherCommands.set("plugin:dialog|save", (args) => {
    host.dialogs.push(args);
    const answer = host.dialogAnswers.shift() ?? null;
    if (answer !== null) chosen.add(answer);
    return answer;
  });
  // The text comes as `contents`, or as its UTF-8 bytes that the call
  // carries. As the host does, pieces (`more` on all but the last, `append`
  // on all but the first) are gathered apart and replace the file only with
  // the last one; a failed piece drops what was gathered.
  const unfinished = new Map<string, Uint8Array>();
  mem.otherCommands.set("write_export", (args, body) => {
    host.calls += 1;
    if (typeof args.path !== "string") throw "Argument „path“ fehlt oder ist ungültig.";
    const path = args.path;
    const before = args.append === true ? unfinished.get(path) : new Uint8Array();
    unfinished.delete(path);
    const failure = failures.shift();
    if (failure !== undefined) throw failure;
    if (body === undefined && typeof args.contents !== "string") throw "Argument „contents“ fehlt oder ist ungültig.";
    if (!chosen.has(path)) throw `Zugriff verweigert: „${path}“ wurde nicht im Speichern-Dialog gewählt.`;
    if (before === undefined) throw `Schreiben fehlgeschlagen: Der Anfang der Datei „${path}“ fehlt.`;
    const added = body ?? new TextEncoder().encode(args.contents as string);
    if (body !== undefined) host.pieceSizes.push(body.length);
    const file = new Uint8Array(before.length + added.length);
    file.set(before);
    file.set(added, before.length);
    if (args.more === true) {
      unfinished.set(path, file);
      return null;
    }
    host.writtenBytes.set(path, file);
    host.written.set(path, new TextDecoder().decode(file));
    return null;
  });
  host.undo = mem.install();
  return host;
}
