// Test fixture over the in-memory file service: hooks that run before a call
// reaches it, answers changed on their way back, a readable call log, and
// the console lines of background failures.

import { afterEach, beforeEach, vi } from "vitest";
import { setTransport, type InvokeArgs } from "../../bridge/invoke";
import { MemoryFs } from "../../bridge/testing/memoryFs";

/** `command` is the short name, as in `MemoryFs.calls` ("rename"). */
export type BeforeCall = (command: string, args: InvokeArgs) => void | Promise<void>;
export type AnswerFilter = (command: string, args: InvokeArgs, answer: unknown) => unknown;

const encoder = new TextEncoder();

export class StorageFs {
  readonly mem = new MemoryFs();
  private readonly beforeHooks: BeforeCall[] = [];
  private readonly answerFilters: AnswerFilter[] = [];

  install(): () => void {
    setTransport(async (command, args, body) => {
      const name = command.replace(/^plugin:fs\|/, "");
      for (const hook of this.beforeHooks) await hook(name, args);
      let answer = await this.mem.transport(command, args, body);
      for (const filter of this.answerFilters) answer = filter(name, args, answer);
      return answer;
    });
    return () => setTransport(null);
  }

  beforeCall(hook: BeforeCall): void {
    this.beforeHooks.push(hook);
  }

  /** Makes every read of `path` hand back `text` in place of the file. */
  readBackAs(path: string, text: string): void {
    this.answerFilters.push((command, args, answer) =>
      (command === "read_text_file" || command === "read_file") && args.path === path ? encoder.encode(text) : answer,
    );
  }

  /** The calls so far, one line each: "rename data.json.tmp data.json". */
  log(): string[] {
    return this.mem.calls.map(({ command, args }) => {
      const paths = [args.path, args.fromPath, args.oldPath, args.toPath, args.newPath].filter((p) => p !== undefined);
      return [command, ...paths.map((p) => (p === "" ? '""' : String(p)))].join(" ");
    });
  }

  /** The calls that change something on disk. */
  changes(): string[] {
    return this.log().filter((line) => /^(mkdir|write_text_file|write_file|copy_file|rename|remove) /.test(line));
  }

  /** Text files of one folder (direct entries), by name. */
  textFiles(dir: string): Record<string, string | undefined> {
    const prefix = dir === "" ? "" : dir + "/";
    const out: Record<string, string | undefined> = {};
    for (const name of this.mem.list(dir)) if (this.mem.files.has(prefix + name)) out[name] = this.mem.readText(prefix + name);
    return out;
  }
}

/** A fresh `StorageFs` for every test of the file. */
export function storageFsPerTest(): () => StorageFs {
  let current: StorageFs;
  let uninstall: () => void;
  beforeEach(() => {
    current = new StorageFs();
    uninstall = current.install();
  });
  afterEach(() => uninstall());
  return () => current;
}

/** Console error lines as "prefix error-text", captured and kept quiet. */
export function captureConsoleErrors(): string[] {
  const lines: string[] = [];
  vi.spyOn(console, "error").mockImplementation((...parts: unknown[]) => {
    lines.push(parts.map((p) => (p instanceof Error ? p.message : String(p))).join(" "));
  });
  return lines;
}
