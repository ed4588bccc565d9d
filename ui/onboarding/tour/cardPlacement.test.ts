import { describe, expect, it } from "vitest";
import {
  centredCardPosition,
  centredTourCard,
  fitTourCard,
  fixedPage,
  minTextHeight,
  placeTourCard,
  sameRect,
  type CardMeasure,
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

describe("fitTourCard", () => {
  /** A page right of the sidebar that scrolls under its sticky header, or
   * the sidebar itself (no header, no scroll); `top` is where the target
   * stands while the page is at its top. */
  interface Layout {
    name: string;
    viewport: Size;
    target: TargetRect;
    preferred: CardSide;
    header: number;
    /** The page's whole height; 0 for the sidebar, which never scrolls. */
    pageHeight: number;
  }
  const small = { width: 900, height: 600 };
  const usual = { width: 1280, height: 800 };
  // The targets of the sample tour as the program lays them out, and the
  // settings page's list import in the other window sizes.
  const layouts: Layout[] = [
    { name: "a sidebar item", viewport: small, target: { left: 12, top: 72, width: 167, height: 36 }, preferred: "right", header: 0, pageHeight: 0 },
    { name: "the sidebar's foot", viewport: small, target: { left: 12, top: 504, width: 167, height: 84 }, preferred: "right", header: 0, pageHeight: 0 },
    { name: "the search field", viewport: small, target: { left: 224, top: 120, width: 517, height: 36 }, preferred: "bottom", header: 96, pageHeight: 1400 },
    { name: "a row far down the list", viewport: small, target: { left: 225, top: 1100, width: 632, height: 53 }, preferred: "bottom", header: 96, pageHeight: 1400 },
    { name: "the contact card", viewport: small, target: { left: 224, top: 120, width: 634, height: 146 }, preferred: "bottom", header: 96, pageHeight: 700 },
    { name: "a group's members, the page too short to scroll", viewport: small, target: { left: 224, top: 240, width: 644, height: 122 }, preferred: "top", header: 96, pageHeight: 600 },
    { name: "a long member list", viewport: small, target: { left: 224, top: 240, width: 644, height: 1400 }, preferred: "top", header: 96, pageHeight: 1700 },
    { name: "the list import", viewport: small, target: { left: 224, top: 280, width: 634, height: 320 }, preferred: "left", header: 96, pageHeight: 1800 },
    { name: "the backup section", viewport: small, target: { left: 224, top: 640, width: 634, height: 140 }, preferred: "left", header: 96, pageHeight: 1800 },
    { name: "a group's members", viewport: usual, target: { left: 224, top: 168, width: 1024, height: 122 }, preferred: "top", header: 96, pageHeight: 800 },
    { name: "the list import", viewport: usual, target: { left: 379, top: 280, width: 704, height: 320 }, preferred: "left", header: 96, pageHeight: 1800 },
    { name: "the list import", viewport: { width: 1024, height: 700 }, target: { left: 251, top: 280, width: 704, height: 320 }, preferred: "left", header: 96, pageHeight: 1800 },
    { name: "the list import", viewport: { width: 1440, height: 900 }, target: { left: 459, top: 280, width: 704, height: 320 }, preferred: "left", header: 96, pageHeight: 1800 },
    { name: "the list import", viewport: { width: 1920, height: 1200 }, target: { left: 699, top: 280, width: 704, height: 320 }, preferred: "left", header: 96, pageHeight: 1800 },
  ];
  const cards: CardMeasure[] = [
    { width: 384, height: 212, fixedHeight: 148 },
    { width: 384, height: 302, fixedHeight: 148 },
    { width: 384, height: 342, fixedHeight: 170 },
  ];
  const maxScroll = (layout: Layout) => Math.max(0, layout.pageHeight - layout.viewport.height);
  /** The target and the page as they stand with the page scrolled to `offset`. */
  const at = (layout: Layout, offset: number) => ({
    rect: { ...layout.target, top: layout.target.top - offset },
    page:
      layout.pageHeight === 0
        ? fixedPage(layout.viewport)
        : { up: offset, down: maxScroll(layout) - offset, top: layout.header, bottom: layout.viewport.height },
  });
  /** The card as the layout places it once the page has scrolled as asked,
   * to the whole pixel, after which it asks for no more and stays where it
   * went. */
  function settle(layout: Layout, card: CardMeasure, offset: number) {
    const first = at(layout, offset);
    const asked = fitTourCard(first.rect, layout.preferred, card, layout.viewport, first.page);
    const scrolled = Math.round(offset + asked.scroll);
    expect(scrolled).toBeGreaterThanOrEqual(0);
    expect(scrolled).toBeLessThanOrEqual(maxScroll(layout));
    const then = at(layout, scrolled);
    const fit = fitTourCard(then.rect, layout.preferred, card, layout.viewport, then.page);
    expect(Math.abs(fit.scroll)).toBeLessThan(1);
    expect(Math.abs(fit.left - asked.left) + Math.abs(fit.top - asked.top), JSON.stringify({ asked, fit })).toBeLessThan(1);
    expect(fit.textMaxHeight).toBe(asked.textMaxHeight);
    return { fit, rect: then.rect, shownHeight: fit.textMaxHeight === null ? card.height : card.fixedHeight + fit.textMaxHeight };
  }

  // Each layout also laid out off the whole pixel, as text often puts it.
  const cases = layouts.flatMap((layout) =>
    [0, 0.4].flatMap((nudge) =>
      [0, 0.5, 1].flatMap((part) =>
        cards.map((card) => ({
          ...layout,
          target: { ...layout.target, top: layout.target.top + nudge },
          offset: Math.round(maxScroll(layout) * part),
          card,
          size: `${layout.viewport.width} × ${layout.viewport.height}`,
        })),
      ),
    ),
  );
  it.each(cases)(
    "$name at $size, $target.top px down its page scrolled to $offset, a card $card.height px high: whole in the window, apart from the target, the target out from under the header",
    (layout) => {
      const { fit, rect, shownHeight } = settle(layout, layout.card, layout.offset);
      const { width, height } = layout.viewport;
      expect(fit.width).toBe(384);
      expect(fit.left).toBeGreaterThanOrEqual(16);
      expect(fit.top).toBeGreaterThanOrEqual(16);
      expect(fit.left + fit.width).toBeLessThanOrEqual(width - 16);
      expect(fit.top + shownHeight).toBeLessThanOrEqual(height - 16);
      // The rings around the target reach 12 px beyond it.
      const apart =
        fit.left + fit.width <= rect.left - 12 ||
        fit.left >= rect.left + rect.width + 12 ||
        fit.top + shownHeight <= rect.top - 12 ||
        fit.top >= rect.top + rect.height + 12;
      expect(apart, JSON.stringify({ fit, rect })).toBe(true);
      expect(rect.top - 8).toBeGreaterThanOrEqual(layout.header);
    },
  );

  it("takes the usual place where it is sound, and scrolls nothing", () => {
    const [item, , search] = layouts;
    const card = cards[1];
    for (const layout of [item, search]) {
      const { rect, page } = at(layout, 0);
      expect(fitTourCard(rect, layout.preferred, card, layout.viewport, page)).toEqual({
        ...placeTourCard(rect, layout.preferred, card, layout.viewport),
        width: 384,
        textMaxHeight: null,
        scroll: 0,
      });
    }
  });

  it("scrolls a target out from under the header, whole beside the whole card", () => {
    // The contact card with its page scrolled to the foot, its top under the header.
    const { fit, rect } = settle(layouts[4], cards[1], 100);
    expect(rect.top - 8).toBe(96);
    expect(fit).toMatchObject({ top: rect.top + rect.height + 16, textMaxHeight: null });
    // The backup section, too: below it, as the left has no room.
    const backup = settle(layouts[8], cards[1], 560);
    expect(backup.rect.top - 8).toBe(96);
    expect(backup.fit).toMatchObject({ top: backup.rect.top + backup.rect.height + 16, textMaxHeight: null });
  });

  it("at 1280 × 800 keeps the card's full width by the list import, below it with the page scrolled", () => {
    const { fit, rect } = settle(layouts[10], cards[2], 40);
    expect(fit).toMatchObject({ width: 384, textMaxHeight: null });
    expect(fit.top).toBe(rect.top + rect.height + 16);
    expect(rect.top - 8).toBeGreaterThanOrEqual(96);
  });

  it("shows a target higher than half the page from its top under the whole card, where it cannot stand whole beside it", () => {
    const card = { width: 384, height: 248, fixedHeight: 148 };
    const { fit, rect } = settle(layouts[7], card, 100);
    expect(fit).toMatchObject({ top: 16, textMaxHeight: null });
    expect(rect.top).toBe(16 + 248 + 16);
  });

  it("lowers only the text area, on the side with the most room, where neither a scroll nor another side makes room", () => {
    // A page that does not scroll: 208 px for the card above the members, 206 below.
    const { fit } = settle(layouts[5], cards[1], 0);
    expect(fit).toEqual({ left: 354, top: 16, width: 384, textMaxHeight: 240 - 16 - 16 - 148, scroll: 0 });
    expect(fit.textMaxHeight).toBeGreaterThanOrEqual(minTextHeight);
    // A list longer than the window at the top of its page: above it, too.
    const long = settle(layouts[6], cards[1], 0);
    expect(long.fit).toMatchObject({ top: 16, textMaxHeight: 240 - 16 - 16 - 148 });
  });
});

describe("centredCardPosition", () => {
  it("centres the card, never closer than 16 px to the top left", () => {
    expect(centredCardPosition(card, window)).toEqual({ left: 448, top: 280 });
    expect(centredCardPosition(card, { width: 300, height: 200 })).toEqual({ left: 16, top: 16 });
  });

  it("without a target, lowers the text area of a card higher than the window", () => {
    const measured = { width: 384, height: 342, fixedHeight: 170 };
    expect(centredTourCard(measured, { width: 900, height: 600 })).toEqual({ left: 258, top: 129, width: 384, textMaxHeight: null, scroll: 0 });
    expect(centredTourCard(measured, { width: 900, height: 300 })).toEqual({ left: 258, top: 16, width: 384, textMaxHeight: 268 - 170, scroll: 0 });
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
