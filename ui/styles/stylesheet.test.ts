import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { beforeAll, describe, expect, it } from "vitest";
import { preprocessCSS, resolveConfig } from "vite";
import { groupColors } from "../model/colors";

const sourcePath = fileURLToPath(new URL("./index.css", import.meta.url));
let css = "";

beforeAll(async () => {
  const config = await resolveConfig({ configFile: fileURLToPath(new URL("../../vite.config.ts", import.meta.url)) }, "build");
  css = (await preprocessCSS(readFileSync(sourcePath, "utf8"), sourcePath, config)).code;
});

function positionOf(needle: string): number {
  const at = css.indexOf(needle);
  expect(at, needle).toBeGreaterThanOrEqual(0);
  return at;
}

function hasRule(selector: string): boolean {
  return new RegExp(`(^|[},\\s])${selector.replace(/[.*+?^${}()|[\]\\:/]/g, "\\$&")}\\s*[{,]`, "m").test(css);
}

describe("the stylesheet", () => {
  it("holds the four classes of every group colour", () => {
    const missing = groupColors
      .flatMap((color) => [`bg-${color}-100`, `text-${color}-700`, `ring-${color}-300`, `bg-${color}-500`])
      .filter((name) => !hasRule(`.${name}`));
    expect(missing).toEqual([]);
  });

  it("declares the three families from the bundled font files", () => {
    const faces = css.match(/@font-face\s*\{[^}]*\}/g) ?? [];
    const families = faces.map((face) => /font-family:\s*['"]?([^;'"]+)/.exec(face)?.[1]);
    expect(families.filter((name) => name === "Inter Variable")).toHaveLength(7);
    expect(families.filter((name) => name === "Space Grotesk Variable")).toHaveLength(3);
    const serif = faces.filter((face) => face.includes("Instrument Serif"));
    expect(serif).toHaveLength(2);
    for (const face of serif) {
      expect(face).toMatch(/font-style:\s*italic/);
      expect(face).toMatch(/\.woff2.*\.woff\b/s);
    }
    for (const face of faces) {
      expect(face).toMatch(/font-display:\s*swap/);
      expect(face).not.toMatch(/url\(\s*['"]?(https?:)?\/\//);
    }
  });

  it("orders font faces, reset, utilities, the app's rules and the state variants", () => {
    const lastFace = css.lastIndexOf("@font-face");
    const reset = positionOf("box-sizing: border-box");
    const utility = positionOf(".shadow-soft");
    const focusRing = positionOf(":focus-visible");
    const variant = positionOf(".focus\\:ring-2:focus");
    expect(lastFace).toBeLessThan(reset);
    expect(reset).toBeLessThan(utility);
    expect(utility).toBeLessThan(focusRing);
    expect(focusRing).toBeLessThan(variant);
  });
});
