/// <reference types="vitest/config" />
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// The host embeds every file of dist/ into the executable, so the build is
// self-contained: no public folder, no inline assets that would need extra
// policy hashes.
export default defineConfig({
  root: "ui",
  base: "/",
  publicDir: false,
  plugins: [react()],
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
  },
});
