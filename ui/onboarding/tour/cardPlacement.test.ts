import { describe, expect, it } from "vitest";
import {
  centredCardPosition,
  lowestCardHeight,
  narrowestCardWidth,
  placeClearOfZone,
  placeTourCard,
  sameRect,
  scrollForRoomBelow,
  type CardSide,
  type PlacementClearOfZone,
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
    ["1440 × 900", { width: 1440, height: 900 }, { left: 459, top: 290, width: 704, height: 320 }, { left: 480, top: 393, width: 662, height: 148 }],
    ["1920 × 1200", { width: 1920, height: 1200 }, { left: 699, top: 440, width: 704, height: 320 }, { left: 720, top: 543, width: 662, height: 148 }],
  ];
  const shifted = (rect: TargetRect, by: number): TargetRect => ({ ...rect, top: rect.top - by });
  const overlap = (a: TargetRect, b: TargetRect) =>
    a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
  /** The card as it stands: its width and its height, lowered or not. */
  const shownCard = (placed: PlacementClearOfZone, card: Size): TargetRect => ({
    left: placed.left,
    top: placed.top,
    width: placed.width,
    height: Math.min(card.height, placed.maxHeight ?? Infinity),
  });
  /** The zone with the 8 px around it, where a spotlight's ring stands. */
  const aroundZone = (zone: TargetRect): TargetRect => ({ left: zone.left - 8, top: zone.top - 8, width: zone.width + 16, height: zone.height + 16 });

  it.each(layouts)("at %s leaves the zone free, inside the window, once the page has scrolled as it asks", (_, viewport, section, zone) => {
    let scrolled = 0;
    let placed = placeClearOfZone(section, zone, "left", importCard, viewport);
    // The page follows the scroll it asks for; the next frame places the card anew.
    for (let frame = 0; frame < 3 && placed.scroll > 0; frame++) {
      scrolled += placed.scroll;
      placed = placeClearOfZone(shifted(section, scrolled), shifted(zone, scrolled), "left", importCard, viewport);
    }
    expect(placed.scroll).toBe(0);
    expect(placed.maxHeight).toBeNull();
    const shownZone = shifted(zone, scrolled);
    expect(overlap(shownCard(placed, importCard), aroundZone(shownZone))).toBe(false);
    expect(placed.left).toBeGreaterThanOrEqual(16);
    expect(placed.top).toBeGreaterThanOrEqual(16);
    expect(placed.left + placed.width).toBeLessThanOrEqual(viewport.width - 16);
    expect(placed.top + importCard.height).toBeLessThanOrEqual(viewport.height - 16);
    // The whole zone stays in view.
    expect(shownZone.top).toBeGreaterThanOrEqual(16);
    expect(shownZone.top + shownZone.height).toBeLessThanOrEqual(viewport.height);
  });

  // Every layout scrolled so that the zone's top stands anywhere from above
  // the window to its foot, the card as high as it measures at the import
  // step and as a narrowed card measures.
  const zoneTops = (viewport: Size) => [-100, -20, 16, 80, 160, 240, 320, 400, viewport.height - 240, viewport.height - 148, viewport.height - 40];
  const scrolledCases = layouts.flatMap(([name, viewport, section, zone]) =>
    zoneTops(viewport).flatMap((zoneTop) =>
      [296, 360].map((height) => ({ name, viewport, section: shifted(section, zone.top - zoneTop), zone: shifted(zone, zone.top - zoneTop), zoneTop, height })),
    ),
  );
  it.each(scrolledCases)(
    "at $name with the zone's top at $zoneTop px and a card $height px high, never covers the zone and stays in the window",
    ({ viewport, section, zone, height }) => {
      const card = { width: 384, height };
      const placed = placeClearOfZone(section, zone, "left", card, viewport);
      const shown = shownCard(placed, card);
      expect(overlap(shown, aroundZone(zone))).toBe(false);
      expect(shown.left).toBeGreaterThanOrEqual(16);
      expect(shown.top).toBeGreaterThanOrEqual(16);
      expect(shown.left + shown.width).toBeLessThanOrEqual(viewport.width - 16);
      expect(shown.top + shown.height).toBeLessThanOrEqual(viewport.height - 16);
      expect(shown.width).toBeGreaterThanOrEqual(narrowestCardWidth);
      expect(shown.width).toBeLessThanOrEqual(384);
      expect(shown.height).toBeGreaterThanOrEqual(lowestCardHeight);
      // Lowered only while the page is asked to scroll on for the full card.
      if (placed.maxHeight !== null) expect(placed.scroll).toBeGreaterThan(0);
    },
  );

  it("at 1280 × 800 stands beside the zone in the middle, narrowed to the room at its left, and nowhere needs a scroll or a lowered card", () => {
    const [, viewport, section, zone] = layouts[2];
    expect(placeClearOfZone(section, zone, "left", importCard, viewport)).toEqual({
      left: 16,
      top: 343 + 74 - 148,
      width: 400 - 16 - 16,
      maxHeight: null,
      scroll: 0,
    });
    for (const zoneTop of zoneTops(viewport)) {
      const by = zone.top - zoneTop;
      const placed = placeClearOfZone(shifted(section, by), shifted(zone, by), "left", importCard, viewport);
      expect([zoneTop, placed.maxHeight, placed.scroll]).toEqual([zoneTop, null, 0]);
    }
  });

  it("keeps the usual place when it leaves the zone free, else goes beside the zone, else above or below it", () => {
    const [, wide, section, zone] = layouts[4];
    expect(placeClearOfZone(section, zone, "left", importCard, wide)).toEqual({
      ...placeTourCard(section, "left", importCard, wide),
      width: 384,
      maxHeight: null,
      scroll: 0,
    });

    // No side of a section that fills the window fits: beside its zone, which has room at its right.
    const filling: TargetRect = { left: 40, top: 200, width: 1200, height: 400 };
    const zoneLeft: TargetRect = { left: 60, top: 280, width: 400, height: 150 };
    expect(placeClearOfZone(filling, zoneLeft, "left", importCard, { width: 1280, height: 800 })).toEqual({
      left: 476,
      top: 207,
      width: 384,
      maxHeight: null,
      scroll: 0,
    });

    // 900 × 600, the zone in the middle: no room beside it, and too little
    // above or below it for the whole card. Lowered to the room above it,
    // the larger one, while the page is asked to scroll on; once it has,
    // whole below the zone.
    const [, narrow, smallSection, smallZone] = layouts[0];
    expect(placeClearOfZone(smallSection, smallZone, "left", importCard, narrow)).toEqual({
      left: 349,
      top: 16,
      width: 384,
      maxHeight: 243 - 16 - 16,
      scroll: 119,
    });
    expect(placeClearOfZone(shifted(smallSection, 119), shifted(smallZone, 119), "left", importCard, narrow)).toEqual({
      left: 349,
      top: 391 - 119 + 16,
      width: 384,
      maxHeight: null,
      scroll: 0,
    });
    // Scrolled back up past where it was: whole above the zone.
    expect(placeClearOfZone(shifted(smallSection, -100), shifted(smallZone, -100), "left", importCard, narrow)).toEqual({
      left: 349,
      top: 343 - 16 - 296,
      width: 384,
      maxHeight: null,
      scroll: 0,
    });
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
