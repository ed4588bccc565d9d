// Helpers of the benchmarks that drive the real program from node.

import { readFileSync, writeFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import ts from "typescript";
import { waitUntil } from "../../e2e/harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));

/** bench/lib/generateDatabase.ts, compiled for node on the fly.
 * @returns {Promise<(options: { contacts: number, groups: number, events: number, seed?: number }) => { contacts: Record<string, unknown>[] }>} */
export async function loadGenerator() {
  const source = readFileSync(path.join(here, "generateDatabase.ts"), "utf8");
  const { outputText } = ts.transpileModule(source, {
    compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 },
  });
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-bench-gen-"));
  try {
    const file = path.join(folder, "generateDatabase.mjs");
    writeFileSync(file, outputText);
    return (await import(pathToFileURL(file).href)).generateDatabase;
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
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
