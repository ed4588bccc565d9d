import { defineConfig } from "vitest/config";

// Benchmarks run as one Vitest run of bench/**/*.bench.ts. Each prints the
// figures it measured (ratios against a baseline taken in the same run); none
// of them fails on a time.
export default defineConfig({
  test: {
    root: ".",
    include: ["bench/**/*.bench.ts"],
    environment: "node",
    testTimeout: 600_000,
    hookTimeout: 600_000,
    fileParallelism: false,
    reporters: ["verbose"],
    silent: false,
  },
});
