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
    failNextWrite: (text) => failures.push(text),
    undo: () => {},
  };
  mem.otherCommands.set("plugin:dialog|save", (args) => {
    host.dialogs.push(args);
    const answer = host.dialogAnswers.shift() ?? null;
    if (answer !== null) chosen.add(answer);
    return answer;
  });
  // The text comes as `contents`, or as its UTF-8 bytes that the call carries.
  mem.otherCommands.set("write_export", (args, body) => {
    const failure = failures.shift();
    if (failure !== undefined) throw failure;
    if (typeof args.path !== "string") throw "Argument „path“ fehlt oder ist ungültig.";
    const contents = body !== undefined ? new TextDecoder().decode(body) : args.contents;
    if (typeof contents !== "string") throw "Argument „contents“ fehlt oder ist ungültig.";
    if (!chosen.has(args.path)) throw `Zugriff verweigert: „${args.path}“ wurde nicht im Speichern-Dialog gewählt.`;
    host.written.set(args.path, contents);
    return null;
  });
  host.undo = mem.install();
  return host;
}
