import { describe, expect, it } from "vitest";
import {
  centredCardPosition,
  placeClearOfZone,
  placeTourCard,
  sameRect,
  scrollForRoomBelow,
  type CardSide,
  type Size,
  type TargetRect,
} from "./cardPlacement";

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

describe("placeClearOfZone", () => {
  // The import section and its drop zone as the settings page lays them out,
  // the section scrolled into the middle of the window; the card of the
  // import step as it measures.
  const importCard = { width: 384, height: 296 };
  const layouts: [string, Size, TargetRect, TargetRect][] = [
    ["900 × 600", { width: 900, height: 600 }, { left: 224, top: 140, width: 634, height: 320 }, { left: 245, top: 243, width: 592, height: 148 }],
    ["1024 × 700", { width: 1024, height: 700 }, { left: 251, top: 190, width: 704, height: 320 }, { left: 272, top: 293, width: 662, height: 148 }],
    ["1280 × 800", { width: 1280, height: 800 }, { left: 379, top: 240, width: 704, height: 320 }, { left: 400, top: 343, width: 662, height: 148 }],
    ["1920 × 1200", { width: 1920, height: 1200 }, { left: 699, top: 440, width: 704, height: 320 }, { left: 720, top: 543, width: 662, height: 148 }],
  ];
  const shifted = (rect: TargetRect, by: number): TargetRect => ({ ...rect, top: rect.top - by });
  const overlap = (a: TargetRect, b: TargetRect) =>
    a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;

  it.each(layouts)("at %s leaves the zone free, inside the window, once the page has scrolled as it asks", (_, viewport, section, zone) => {
    let scrolled = 0;
    let placed = placeClearOfZone(section, zone, "left", importCard, viewport);
    // The page follows the scroll it asks for; the next frame places the card anew.
    for (let frame = 0; frame < 3 && placed.scroll > 0; frame++) {
      scrolled += placed.scroll;
      placed = placeClearOfZone(shifted(section, scrolled), shifted(zone, scrolled), "left", importCard, viewport);
    }
    expect(placed.scroll).toBe(0);
    const shownZone = shifted(zone, scrolled);
    // Not even the 8 px around the zone, where a spotlight's ring would stand.
    const aroundZone = { left: shownZone.left - 8, top: shownZone.top - 8, width: shownZone.width + 16, height: shownZone.height + 16 };
    expect(overlap({ ...placed, ...importCard }, aroundZone)).toBe(false);
    expect(placed.left).toBeGreaterThanOrEqual(16);
    expect(placed.top).toBeGreaterThanOrEqual(16);
    expect(placed.left + importCard.width).toBeLessThanOrEqual(viewport.width - 16);
    expect(placed.top + importCard.height).toBeLessThanOrEqual(viewport.height - 16);
    // The whole zone stays in view.
    expect(shownZone.top).toBeGreaterThanOrEqual(16);
    expect(shownZone.top + shownZone.height).toBeLessThanOrEqual(viewport.height);
  });

  it("keeps the usual place when it leaves the zone free, else goes beside the zone, else below it", () => {
    const [, wide, section, zone] = layouts[3];
    expect(placeClearOfZone(section, zone, "left", importCard, wide)).toEqual({ ...placeTourCard(section, "left", importCard, wide), scroll: 0 });

    // No side of a section that fills the window fits: beside its zone, which has room at its right.
    const filling: TargetRect = { left: 40, top: 200, width: 1200, height: 400 };
    const zoneLeft: TargetRect = { left: 60, top: 280, width: 400, height: 150 };
    expect(placeClearOfZone(filling, zoneLeft, "left", importCard, { width: 1280, height: 800 })).toEqual({ left: 476, top: 207, scroll: 0 });

    const [, narrow, smallSection, smallZone] = layouts[0];
    expect(placeClearOfZone(smallSection, smallZone, "left", importCard, narrow)).toEqual({ left: 349, top: 288, scroll: 119 });
  });

  it("never scrolls the zone's top out of the window", () => {
    const zone: TargetRect = { left: 100, top: 40, width: 300, height: 148 };
    expect(scrollForRoomBelow(zone, importCard, { width: 900, height: 400 })).toBe(24);
    expect(scrollForRoomBelow(zone, importCard, { width: 900, height: 600 })).toBe(0);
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
