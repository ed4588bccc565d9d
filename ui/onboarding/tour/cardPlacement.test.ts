import { describe, expect, it } from "vitest";
import { centredCardPosition, placeTourCard, sameRect, type CardSide, type TargetRect } from "./cardPlacement";

const card = { width: 384, height: 240 };
const window = { width: 1280, height: 800 };

describe("placeTourCard", () => {
  const middle: TargetRect = { top: 300, left: 500, width: 200, height: 100 };
  it.each<[CardSide, { left: number; top: number }]>([
    ["right", { left: 716, top: 230 }],
    ["left", { left: 100, top: 230 }],
    ["bottom", { left: 408, top: 416 }],
    ["top", { left: 408, top: 44 }],
  ])("puts the card %s of a target in the middle, 16 px from its edge", (side, expected) => {
    expect(placeTourCard(middle, side, card, window)).toEqual(expected);
  });

  it("next to the right edge, tries right, bottom, top, left and takes the first that fits", () => {
    // Right and bottom pass the right margin; top fits, and so would left.
    const lowRight: TargetRect = { top: 600, left: 800, width: 200, height: 40 };
    expect(placeTourCard(lowRight, "right", card, window)).toEqual({ left: 708, top: 344 });
    // Only left fits.
    const midRight: TargetRect = { top: 400, left: 1100, width: 150, height: 40 };
    expect(placeTourCard(midRight, "right", card, window)).toEqual({ left: 700, top: 300 });
  });

  it("when no side fits, takes the preferred side's candidate, clamped", () => {
    const corner: TargetRect = { top: 100, left: 1100, width: 150, height: 40 };
    expect(placeTourCard(corner, "right", card, window)).toEqual({ left: 880, top: 16 });
  });

  it("a wide target at the right edge falls back to below it", () => {
    const wide: TargetRect = { top: 100, left: 600, width: 600, height: 40 };
    expect(placeTourCard(wide, "right", card, window)).toEqual({ left: 708, top: 156 });
  });

  it("in a window too small for every side, takes the preferred side clamped to the margins", () => {
    const small = { width: 420, height: 300 };
    const target: TargetRect = { top: 100, left: 150, width: 100, height: 50 };
    expect(placeTourCard(target, "right", card, small)).toEqual({ left: 20, top: 16 });
    expect(placeTourCard(target, "left", card, { width: 300, height: 200 })).toEqual({ left: 16, top: 16 });
  });

  it("clamps a fitting candidate that lies half off the window", () => {
    const top: TargetRect = { top: 20, left: 20, width: 40, height: 20 };
    expect(placeTourCard(top, "bottom", card, window)).toEqual({ left: 16, top: 56 });
  });
});

describe("centredCardPosition", () => {
  it("centres the card, never closer than 16 px to the top left", () => {
    expect(centredCardPosition(card, window)).toEqual({ left: 448, top: 280 });
    expect(centredCardPosition(card, { width: 300, height: 200 })).toEqual({ left: 16, top: 16 });
  });
});

describe("sameRect", () => {
  const a: TargetRect = { top: 10, left: 20, width: 30, height: 40 };
  it.each([
    [{ top: 10.4, left: 19.6, width: 30.49, height: 39.51 }, true],
    [{ top: 10.5, left: 20, width: 30, height: 40 }, false],
    [{ top: 10, left: 20, width: 30, height: 40.6 }, false],
  ])("%j against the first: %s", (b, same) => {
    expect(sameRect(a, b)).toBe(same);
  });

  it("is false without a first rectangle", () => {
    expect(sameRect(null, a)).toBe(false);
    expect(sameRect(undefined, a)).toBe(false);
  });
});
