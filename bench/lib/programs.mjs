// Helpers of the benchmarks that drive the real program from node.

import { readFileSync, writeFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import ts from "typescript";
import { childPids, waitUntil } from "../../e2e/harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));

/** A module written in TypeScript, named by its path from bench/lib,
 * compiled for node on the fly; it may import types only.
 * @param {string} name */
async function loadLibrary(name) {
  const source = readFileSync(path.join(here, `${name}.ts`), "utf8");
  const { outputText } = ts.transpileModule(source, {
    compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 },
  });
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-bench-lib-"));
  try {
    const file = path.join(folder, `${path.basename(name)}.mjs`);
    writeFileSync(file, outputText);
    return await import(pathToFileURL(file).href);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

/** bench/lib/generateDatabase.ts.
 * @returns {Promise<(options: { contacts: number, groups: number, events: number, seed?: number }) => { contacts: Record<string, unknown>[] }>} */
export async function loadGenerator() {
  return (await loadLibrary("generateDatabase")).generateDatabase;
}

/** bench/lib/importList.ts.
 * @returns {Promise<(stored: readonly Record<string, unknown>[], rows: number) => string>} */
export async function loadImportList() {
  return (await loadLibrary("importList")).importListCsv;
}

/** The header rows of the address books' exports that the import's tests
 * use (ui/import-export/import/testing/exportColumns.ts).
 * @returns {Promise<{ outlookGermanHeaders: readonly string[] }>} */
export async function loadExportHeaders() {
  return loadLibrary("../../ui/import-export/import/testing/exportColumns");
}

/** @param {number[]} values */
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** Waits until the day's backup, which the program's start writes, stands in
 * place with no temporary file left beside it.
 * @param {import("../../e2e/harness.mjs").App} app */
export async function waitForDaysBackup(app) {
  await waitUntil(
    async () => {
      const entries = /** @type {{ name: string }[]} */ (await app.invoke("plugin:fs|read_dir", { path: "backups" }));
      return entries.some((entry) => /^auto-\d{4}-\d\d-\d\d\.json$/.test(entry.name)) && !entries.some((entry) => entry.name.endsWith(".tmp"));
    },
    { interval: 200, timeout: 120_000, message: "the day's backup" },
  );
}

/** The web view's process among the program's children.
 * @param {number} pid */
export function webProcessOf(pid) {
  return childPids(pid).find((child) => {
    try {
      return readFileSync(`/proc/${child}/cmdline`, "utf8").includes("WebKitWebProcess");
    } catch {
      return false;
    }
  });
}

/** A figure of /proc/<pid>/status in bytes ("VmRSS", "VmHWM").
 * @param {number} pid @param {string} name */
export function statusBytes(pid, name) {
  const line = readFileSync(`/proc/${pid}/status`, "utf8").match(new RegExp(`^${name}:\\s+(\\d+) kB`, "m"));
  return line === null ? 0 : Number(line[1]) * 1024;
}

/** Watches the resident memory of a process from now on. Its peak is the
 * kernel's own once that can be reset to the present size, else the
 * highest of samples every 50 ms.
 * @param {number} pid */
export function watchPeakMemory(pid) {
  const before = statusBytes(pid, "VmRSS");
  let peakReset = true;
  try {
    writeFileSync(`/proc/${pid}/clear_refs`, "5");
  } catch {
    peakReset = false;
  }
  let sampled = before;
  const sampler = setInterval(() => {
    try {
      sampled = Math.max(sampled, statusBytes(pid, "VmRSS"));
    } catch {
      // the process has gone; the caller's wait reports it
    }
  }, 50);
  return {
    before,
    /** " (sampled every 50 ms)" where the peak is the samples'. */
    how: peakReset ? "" : " (sampled every 50 ms)",
    /** Stops watching; the peak since the start. */
    stop() {
      clearInterval(sampler);
      return peakReset ? Math.max(statusBytes(pid, "VmHWM"), sampled) : sampled;
    },
  };
}
