import { describe, expect, it } from "vitest";
import { joinClasses } from "./joinClasses";

describe("joinClasses", () => {
  it.each([
    ["strings, numbers, lists and objects", ["a", 1, ["b", ["c"]], { d: true, e: false }], "a 1 b c d"],
    ["skips false, null, undefined, 0 and empty strings", [false, null, undefined, 0, "", "x"], "x"],
    ["the later of two utilities for one property stays", ["px-2 text-sm", "px-4"], "text-sm px-4"],
    ["a state variant only conflicts with the same variant", ["hover:bg-white bg-white", "hover:bg-slate-50"], "bg-white hover:bg-slate-50"],
    ["theme colours are colours", ["border-edge bg-brand-tint", "border-rose-300 bg-rose-50"], "border-rose-300 bg-rose-50"],
  ])("%s", (_name, inputs, expected) => {
    expect(joinClasses(...inputs)).toBe(expected);
  });

  // The theme's own radii, shadows, easing and animations must be overridable
  // by Tailwind's own names and the other way round.
  it.each([
    ["rounded-btn", "rounded-full"],
    ["rounded-xl", "rounded-btn"],
    ["shadow-soft", "shadow-none"],
    ["shadow-glow", "shadow-lg"],
    ["shadow-lift", "shadow-glow-lift"],
    ["ease-brand", "ease-linear"],
    ["animate-fade-up", "animate-none"],
    ["animate-pop-in", "animate-tour-pulse"],
  ])("%s gives way to %s", (component, caller) => {
    expect(joinClasses(component, caller)).toBe(caller);
  });

  it("keeps a shadow colour beside a theme shadow", () => {
    expect(joinClasses("shadow-soft", "shadow-indigo-500/20")).toBe("shadow-soft shadow-indigo-500/20");
  });
});
