/// <reference types="vitest/config" />
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// The key of the full backup file is a setting of the build, never part of
// the sources: make hands it over in PELLAVO_BACKUP_KEY as 64 hex digits
// (see the Makefile). Tests run under this key of their own.
const testBackupKey = "7465737420746573742074657374206b657920666f722070656c6c61766f2121";

function backupKey(): string {
  if (process.env.VITEST !== undefined) return testBackupKey;
  const given = process.env.PELLAVO_BACKUP_KEY ?? "";
  if (given === "") {
    throw new Error("PELLAVO_BACKUP_KEY is not set: the web UI needs the full backup file's key (64 hex digits). Build through make, which provides one.");
  }
  if (!/^[0-9a-fA-F]{64}$/.test(given)) throw new Error("PELLAVO_BACKUP_KEY must be 64 hex digits (32 bytes).");
  return given.toLowerCase();
}

// The host embeds every file of dist/ into the executable, so the build is
// self-contained: no public folder, no inline assets that would need extra
// policy hashes.
export default defineConfig({
  root: "ui",
  base: "/",
  publicDir: false,
  plugins: [react()],
  define: {
    __PELLAVO_BACKUP_KEY__: JSON.stringify(backupKey()),
  },
  // The import's worker loads the workbook reader on demand, as the page
  // does: only module workers can split off chunks.
  worker: { format: "es" },
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    target: "es2022",
    reportCompressedSize: false,
  },
  test: {
    root: ".",
    include: ["ui/**/*.test.{ts,tsx}"],
    environment: "node",
    restoreMocks: true,
    setupFiles: ["ui/testing/setup.ts"],
    // Local dates and times in the tests are Berlin's, whatever zone the
    // machine that runs them is set to.
    env: { TZ: "Europe/Berlin" },
    // Bounds for a heavily loaded machine with two cores; a test that
    // passes ends long before them.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
