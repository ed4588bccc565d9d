// In-memory stand-in for the host's file service, for tests. It keeps the
// host's contract: the same command names and arguments, paths relative to
// the data folder and confined below it, and the same error texts.

import { setTransport, type InvokeArgs, type Transport } from "../invoke";
import type { DirEntry } from "../fs";

/** C-locale descriptions of the error numbers the host reports. */
const OS_ERRORS = {
  ENOENT: [2, "No such file or directory"],
  EEXIST: [17, "File exists"],
  ENOTDIR: [20, "Not a directory"],
  EISDIR: [21, "Is a directory"],
  ENOTEMPTY: [39, "Directory not empty"],
  EACCES: [13, "Permission denied"],
  ENOSPC: [28, "No space left on device"],
  EROFS: [30, "Read-only file system"],
  EIO: [5, "Input/output error"],
} as const;

export type OsErrorName = keyof typeof OS_ERRORS;

export function osErrorText(name: OsErrorName): string {
  const [code, text] = OS_ERRORS[name];
  return `${text} (os error ${code})`;
}

export function fsErrorText(command: string, args: InvokeArgs, error: OsErrorName): string {
  const os = osErrorText(error);
  const path = String(args.path ?? "");
  switch (command) {
    case "exists":
      return `„${path}“ konnte nicht geprüft werden: ${os}`;
    case "mkdir":
      return `Ordner „${path}“ konnte nicht angelegt werden: ${os}`;
    case "read_dir":
      return `Ordner „${path}“ konnte nicht gelesen werden: ${os}`;
    case "read_file":
    case "read_text_file":
      return `„${path}“ konnte nicht gelesen werden: ${os}`;
    case "write_file":
    case "write_text_file":
      return `„${path}“ konnte nicht geschrieben werden: ${os}`;
    case "copy_file":
      return `„${String(args.fromPath)}“ konnte nicht nach „${String(args.toPath)}“ kopiert werden: ${os}`;
    case "rename":
      return `„${String(args.oldPath)}“ konnte nicht in „${String(args.newPath)}“ umbenannt werden: ${os}`;
    case "remove":
      return `„${path}“ konnte nicht entfernt werden: ${os}`;
    default:
      return os;
  }
}

/** The host's answer to a verified write whose file reads back otherwise. */
export const readBackMismatchText =
  "Die geschriebene Datei stimmt nicht mit den Daten überein — vermutlich ist die Festplatte voll. Es wurde nichts überschrieben.";

export function outsideDataFolderText(path: string): string {
  return `Zugriff verweigert: „${path}“ liegt nicht im Datenordner.`;
}

export interface FsCall {
  command: string;
  args: InvokeArgs;
}

/** Decides whether a call fails before it acts: return an error name (the
 * host's text is then built as for a real failure) or a whole text. */
export type FailureRule = (call: FsCall) => OsErrorName | { text: string } | undefined;

class FsFailure {
  constructor(readonly text: string) {}
}

const encoder = new TextEncoder();
const decoder = new TextDecoder("utf-8");

/** A Uint8Array of any realm: under jsdom, TextEncoder hands out arrays of
 * another realm than the test's. */
function isByteArray(value: unknown): value is Uint8Array {
  return ArrayBuffer.isView(value) && Object.prototype.toString.call(value) === "[object Uint8Array]";
}

export class MemoryFs {
  readonly files = new Map<string, Uint8Array>();
  /** Folders; "" is the data folder itself. Delete "" to start without it. */
  readonly dirs = new Set<string>([""]);
  /** Every call in order, with the command's short name ("write_text_file"). */
  readonly calls: FsCall[] = [];
  private rules: FailureRule[] = [];
  /** False: verified writes are answered as by a host without the check
   * (null, nothing read back). */
  verifiesWrites = true;
  /** Runs in a verified write between the write and the read-back and
   * gives what the file then holds, as a disk that does not keep what it
   * was given would. */
  alterBeforeReadBack: ((path: string, held: Uint8Array) => Uint8Array) | undefined;
  /** Calls addressed to other services, answered by `otherCommands`. */
  otherCommands = new Map<string, (args: InvokeArgs, body?: Uint8Array) => unknown>();
  /** The bytes all files may take together, as on a disk of that size;
   * null: no limit. A write that does not fit writes what fits, as the
   * system does, and fails with ENOSPC; a copy or a new folder that does
   * not fit fails without a change. */
  capacity: number | null = null;

  /** Fills the disk up to `free` bytes beyond the files there are now;
   * returns the function that frees it again. */
  fillDisk(free = 0): () => void {
    this.capacity = this.usedBytes() + free;
    return () => {
      this.capacity = null;
    };
  }

  usedBytes(): number {
    let used = 0;
    for (const bytes of this.files.values()) used += bytes.length;
    return used;
  }

  /** The bytes free for a file, counting the one at `replacing` as gone. */
  private roomFor(replacing?: string): number {
    if (this.capacity === null) return Infinity;
    const replaced = replacing === undefined ? 0 : (this.files.get(replacing)?.length ?? 0);
    return Math.max(0, this.capacity - (this.usedBytes() - replaced));
  }

  /** Makes matching calls fail until the returned function is called. */
  failWhen(rule: FailureRule): () => void {
    this.rules.push(rule);
    return () => {
      this.rules = this.rules.filter((r) => r !== rule);
    };
  }

  /** Makes the next call of `command` (optionally on `path`) fail once. */
  failOnce(command: string, error: OsErrorName = "EIO", path?: string): void {
    const remove = this.failWhen((call) => {
      if (call.command !== command) return undefined;
      if (path !== undefined && call.args.path !== path && call.args.oldPath !== path && call.args.fromPath !== path) return undefined;
      remove();
      return error;
    });
  }

  readonly transport: Transport = async (command, args, body) => {
    // Answer asynchronously, as the host does.
    await Promise.resolve();
    if (!command.startsWith("plugin:fs|")) {
      const other = this.otherCommands.get(command);
      if (!other) throw `Unbekannter Befehl „${command}“.`;
      return other(args, body);
    }
    const name = command.slice("plugin:fs|".length);
    const call = { command: name, args };
    this.calls.push(call);
    try {
      for (const rule of this.rules) {
        const failure = rule(call);
        if (failure) throw new FsFailure(typeof failure === "string" ? fsErrorText(name, args, failure) : failure.text);
      }
      return this.run(name, args, body);
    } catch (error) {
      if (error instanceof FsFailure) throw error.text;
      throw error;
    }
  };

  /** Routes `invoke` to this stand-in; returns the function that undoes it. */
  install(): () => void {
    setTransport(this.transport);
    return () => setTransport(null);
  }

  // --- direct access for tests -------------------------------------------

  writeText(path: string, text: string): void {
    this.ensureParents(path);
    this.files.set(path, encoder.encode(text));
  }

  readText(path: string): string | undefined {
    const bytes = this.files.get(path);
    return bytes === undefined ? undefined : decoder.decode(bytes);
  }

  addDir(path: string): void {
    this.ensureParents(path + "/x");
  }

  /** File names directly inside `dir`, sorted. */
  list(dir: string): string[] {
    const prefix = dir === "" ? "" : dir + "/";
    const names = new Set<string>();
    for (const key of [...this.files.keys(), ...this.dirs]) {
      if (key !== dir && key.startsWith(prefix)) {
        const rest = key.slice(prefix.length);
        if (rest !== "" && !rest.includes("/")) names.add(rest);
      }
    }
    return [...names].sort();
  }

  // --- the service -------------------------------------------------------

  private run(name: string, args: InvokeArgs, body?: Uint8Array): unknown {
    const fail = (error: OsErrorName): never => {
      throw new FsFailure(fsErrorText(name, args, error));
    };
    switch (name) {
      case "exists": {
        const path = this.resolve(args.path);
        return this.files.has(path) || this.dirs.has(path);
      }
      case "mkdir": {
        const path = this.resolve(args.path);
        if (this.files.has(path)) fail("EEXIST");
        if (this.dirs.has(path)) {
          if (args.recursive === true) return null;
          fail("EEXIST");
        }
        if (this.roomFor() === 0) fail("ENOSPC");
        const parent = parentOf(path);
        if (!this.dirs.has(parent)) {
          if (args.recursive !== true) fail(this.parentError(path));
          if (this.parentError(path) === "ENOTDIR") fail("ENOTDIR");
          this.ensureParents(path + "/x");
          return null;
        }
        this.dirs.add(path);
        return null;
      }
      case "read_dir": {
        const path = this.resolve(args.path);
        if (this.files.has(path)) fail("ENOTDIR");
        if (!this.dirs.has(path)) fail("ENOENT");
        const prefix = path === "" ? "" : path + "/";
        return this.list(path).map((entry): DirEntry => {
          const file = this.files.get(prefix + entry);
          const isFile = file !== undefined;
          return { name: entry, isFile, isDirectory: !isFile, isSymlink: false, size: file?.length ?? 0 };
        });
      }
      case "read_file":
      case "read_text_file": {
        const path = this.resolve(args.path);
        if (this.dirs.has(path)) fail("EISDIR");
        const bytes = this.files.get(path);
        if (bytes === undefined) fail(this.dirs.has(parentOf(path)) || path === "" ? "ENOENT" : this.parentError(path));
        return new Uint8Array(bytes!);
      }
      case "write_file":
      case "write_text_file": {
        const path = this.resolve(args.path);
        if (!isByteArray(body)) throw new FsFailure("Die Daten fehlen.");
        if (this.dirs.has(path)) fail("EISDIR");
        if (!this.dirs.has(parentOf(path))) fail(this.parentError(path));
        const old = this.files.get(path);
        const append = name === "write_text_file" && args.append === true;
        const verify = args.verify === true && this.verifiesWrites;
        const at = args.at ?? 0;
        if (verify && (typeof at !== "number" || !Number.isInteger(at) || at < 0 || (at !== 0) !== append)) {
          throw new FsFailure("Argument „at“ fehlt oder ist ungültig.");
        }
        if (verify && append && (old === undefined ? fail("ENOENT") : old.length !== at)) throw new FsFailure(readBackMismatchText);
        const kept = append && old ? old : new Uint8Array();
        const room = Math.max(0, this.roomFor(path) - kept.length);
        const written = room < body.length ? body.subarray(0, room) : body;
        const joined = new Uint8Array(kept.length + written.length);
        joined.set(kept);
        joined.set(written, kept.length);
        this.files.set(path, joined);
        if (written !== body) fail("ENOSPC");
        if (!verify) return null;
        const held = this.alterBeforeReadBack?.(path, this.files.get(path)!) ?? this.files.get(path)!;
        this.files.set(path, held);
        const readBack = held.subarray(at as number);
        if (readBack.length !== body.length || readBack.some((byte, i) => byte !== body[i])) throw new FsFailure(readBackMismatchText);
        return true;
      }
      case "copy_file": {
        const from = this.resolve(args.fromPath, "fromPath");
        const to = this.resolve(args.toPath, "toPath");
        if (this.dirs.has(from)) fail("EISDIR");
        const bytes = this.files.get(from);
        if (bytes === undefined) fail("ENOENT");
        if (this.dirs.has(to)) fail("EISDIR");
        if (!this.dirs.has(parentOf(to))) fail(this.parentError(to));
        if (this.roomFor(to) < bytes!.length) fail("ENOSPC");
        this.files.set(to, new Uint8Array(bytes!));
        return null;
      }
      case "rename": {
        const from = this.resolve(args.oldPath, "oldPath");
        const to = this.resolve(args.newPath, "newPath");
        const bytes = this.files.get(from);
        if (bytes === undefined) {
          if (this.dirs.has(from)) throw new FsFailure("Ordner umbenennen wird hier nicht nachgebildet.");
          fail("ENOENT");
        }
        if (this.dirs.has(to)) fail("EISDIR");
        if (!this.dirs.has(parentOf(to))) fail(this.parentError(to));
        this.files.delete(from);
        this.files.set(to, bytes!);
        return null;
      }
      case "remove": {
        const path = this.resolve(args.path);
        if (this.files.delete(path)) return null;
        if (!this.dirs.has(path) || path === "") fail("ENOENT");
        const inside = this.list(path);
        if (inside.length > 0 && args.recursive !== true) fail("ENOTEMPTY");
        const prefix = path + "/";
        for (const key of [...this.files.keys()]) if (key.startsWith(prefix)) this.files.delete(key);
        for (const key of [...this.dirs]) if (key.startsWith(prefix)) this.dirs.delete(key);
        this.dirs.delete(path);
        return null;
      }
      default:
        throw new FsFailure(`Unbekannter Befehl „plugin:fs|${name}“.`);
    }
  }

  private parentError(path: string): OsErrorName {
    // A missing folder on the way is ENOENT, a file on the way ENOTDIR.
    let dir = parentOf(path);
    while (dir !== "" && !this.dirs.has(dir)) {
      if (this.files.has(dir)) return "ENOTDIR";
      dir = parentOf(dir);
    }
    return "ENOENT";
  }

  private ensureParents(path: string): void {
    let dir = parentOf(path);
    const missing: string[] = [];
    while (dir !== "" && !this.dirs.has(dir)) {
      missing.push(dir);
      dir = parentOf(dir);
    }
    for (const d of missing) this.dirs.add(d);
    this.dirs.add("");
  }

  /** Normalises a relative path as the host does and refuses one that
   * leaves the data folder. */
  private resolve(value: unknown, argument = "path"): string {
    if (typeof value !== "string") throw new FsFailure(`Argument „${argument}“ fehlt oder ist ungültig.`);
    if (value.includes("\0") || value.startsWith("/")) throw new FsFailure(outsideDataFolderText(value));
    const parts: string[] = [];
    for (const part of value.split("/")) {
      if (part === "" || part === ".") continue;
      if (part === "..") {
        if (parts.length === 0) throw new FsFailure(outsideDataFolderText(value));
        parts.pop();
        continue;
      }
      parts.push(part);
    }
    return parts.join("/");
  }
}

function parentOf(path: string): string {
  const slash = path.lastIndexOf("/");
  return slash < 0 ? "" : path.slice(0, slash);
}
