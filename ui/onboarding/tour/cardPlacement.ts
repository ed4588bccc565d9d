// Where the tour's card stands beside its highlighted target, in CSS pixels
// of the window.

export type CardSide = "right" | "left" | "top" | "bottom";

export interface TargetRect {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

export interface CardPosition {
  left: number;
  top: number;
}

export const spotlightPadding = 8;
export const cardGap = 16;
export const viewportMargin = 16;
export const cardWidth = 384;
/** The card's size before its first measurement. */
export const unmeasuredCardSize: Size = { width: 384, height: 240 };

const fallbackOrder: readonly CardSide[] = ["bottom", "right", "top", "left"];

function candidate(side: CardSide, rect: TargetRect, card: Size): CardPosition {
  switch (side) {
    case "right":
      return { left: rect.left + rect.width + cardGap, top: rect.top + rect.height / 2 - card.height / 2 };
    case "left":
      return { left: rect.left - cardGap - card.width, top: rect.top + rect.height / 2 - card.height / 2 };
    case "bottom":
      return { left: rect.left + rect.width / 2 - card.width / 2, top: rect.top + rect.height + cardGap };
    case "top":
      return { left: rect.left + rect.width / 2 - card.width / 2, top: rect.top - cardGap - card.height };
  }
}

function fits(position: CardPosition, card: Size, viewport: Size): boolean {
  return (
    position.left >= viewportMargin &&
    position.top >= viewportMargin &&
    position.left + card.width <= viewport.width - viewportMargin &&
    position.top + card.height <= viewport.height - viewportMargin
  );
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), Math.max(low, high));
}

/** The preferred side first, then the others in a fixed order; the first
 * that fits wins, else the preferred one. Always kept inside the margins. */
export function placeTourCard(rect: TargetRect, preferred: CardSide, card: Size, viewport: Size): CardPosition {
  const sides = [preferred, ...fallbackOrder.filter((side) => side !== preferred)];
  const chosen =
    sides.map((side) => candidate(side, rect, card)).find((position) => fits(position, card, viewport)) ??
    candidate(preferred, rect, card);
  return {
    left: clamp(chosen.left, viewportMargin, viewport.width - card.width - viewportMargin),
    top: clamp(chosen.top, viewportMargin, viewport.height - card.height - viewportMargin),
  };
}

/** Where the card stands while the target holds a drop zone that the card
 * must leave free, how wide and how high it may be there, and how far the
 * page has to scroll on to give it its full height. */
export interface PlacementClearOfZone extends CardPosition {
  width: number;
  /** The most the card may be high, its content scrolling within; null for
   * its own height. */
  maxHeight: number | null;
  /** Pixels the page still has to scroll for the card to stand beside the
   * zone at its own height: down (the zone moving up) when positive, up
   * when negative; 0 when it has that height where it is. */
  scroll: number;
}

/** The narrowest the card gets to stand beside a drop zone. */
export const narrowestCardWidth = 320;
/** The lowest the card gets above or below a drop zone. */
export const lowestCardHeight = 120;

/** Whether the card at `position` lies over the zone or the spotlight's
 * margin around it. */
function covers(position: CardPosition, card: Size, zone: TargetRect): boolean {
  return (
    position.left < zone.left + zone.width + spotlightPadding &&
    position.left + card.width > zone.left - spotlightPadding &&
    position.top < zone.top + zone.height + spotlightPadding &&
    position.top + card.height > zone.top - spotlightPadding
  );
}

/** How far the page has to scroll on, moving the zone up, so that the card
 * fits below the zone; at most as far as keeps the zone's top in the window,
 * and 0 when the card fits. */
export function scrollForRoomBelow(zone: TargetRect, card: Size, viewport: Size): number {
  const needed = zone.top + zone.height + cardGap + card.height - (viewport.height - viewportMargin);
  return Math.max(0, Math.min(needed, zone.top - viewportMargin));
}

/** The card beside a target that holds a drop zone, never over the zone,
 * wherever the page has scrolled it; `card` is the card's own width and its
 * height as measured.
 *
 * As `placeTourCard` puts it when that leaves the zone free; else beside the
 * zone, on its preferred side and then the other, where the card's width
 * fits, or narrowed to the wider room there when that is not below
 * `narrowestCardWidth`; else above or below the zone, where the card's
 * height fits, below first, or else on the side with more room, the card
 * lowered to it and scrolling within, while the page is asked to scroll on
 * for the card's full height below. A zone too tall for that, with the page
 * able to scroll up (`scrollUpRoom`, the pixels it is scrolled down), is
 * moved down instead, the card standing above it. In a window with less
 * room than `lowestCardHeight` on every side the card may still cover the
 * zone. */
export function placeClearOfZone(
  rect: TargetRect,
  zone: TargetRect,
  preferred: CardSide,
  card: Size,
  viewport: Size,
  scrollUpRoom = 0,
): PlacementClearOfZone {
  const highest = viewport.height - 2 * viewportMargin;
  const ownHeight = card.height > highest ? highest : null;
  const height = ownHeight ?? card.height;
  const full: Size = { width: Math.min(card.width, viewport.width - 2 * viewportMargin), height };

  const placed = placeTourCard(rect, preferred, full, viewport);
  if (!covers(placed, full, zone)) return { ...placed, width: full.width, maxHeight: ownHeight, scroll: 0 };

  // Beside the zone: apart from it across, whatever the height.
  const besideTop = clamp(zone.top + zone.height / 2 - height / 2, viewportMargin, viewport.height - height - viewportMargin);
  const room = {
    left: zone.left - cardGap - viewportMargin,
    right: viewport.width - viewportMargin - (zone.left + zone.width + cardGap),
  };
  const sides: ("left" | "right")[] = preferred === "right" ? ["right", "left"] : ["left", "right"];
  const roomiest = room[sides[1]] > room[sides[0]] ? sides[1] : sides[0];
  const side = sides.find((each) => room[each] >= full.width) ?? (room[roomiest] >= narrowestCardWidth ? roomiest : null);
  if (side !== null) {
    const width = Math.min(full.width, Math.floor(room[side]));
    const left = side === "left" ? zone.left - cardGap - width : zone.left + zone.width + cardGap;
    return { left, top: besideTop, width, maxHeight: ownHeight, scroll: 0 };
  }

  // Above or below: apart from it down the window, whatever the width.
  const left = clamp(zone.left + zone.width / 2 - full.width / 2, viewportMargin, viewport.width - full.width - viewportMargin);
  const belowTop = Math.max(viewportMargin, zone.top + zone.height + cardGap);
  const roomBelow = viewport.height - viewportMargin - belowTop;
  const aboveBottom = Math.min(viewport.height - viewportMargin, zone.top - cardGap);
  const roomAbove = aboveBottom - viewportMargin;
  if (roomBelow >= height) return { left, top: belowTop, width: full.width, maxHeight: ownHeight, scroll: 0 };
  if (roomAbove >= height) return { left, top: aboveBottom - height, width: full.width, maxHeight: ownHeight, scroll: 0 };
  const scroll = scrollForRoomBelow(zone, full, viewport);
  const stillShort = zone.top + zone.height + cardGap + height - (viewport.height - viewportMargin) - scroll;
  const upBy = zone.top - cardGap - height - viewportMargin;
  if (stillShort >= 1 && upBy < 0 && -upBy <= scrollUpRoom) {
    return { left, top: viewportMargin, width: full.width, maxHeight: ownHeight, scroll: upBy };
  }
  const lowered = Math.max(lowestCardHeight, Math.floor(Math.max(roomAbove, roomBelow)));
  return roomBelow >= roomAbove
    ? { left, top: belowTop, width: full.width, maxHeight: lowered, scroll }
    : { left, top: aboveBottom - lowered, width: full.width, maxHeight: lowered, scroll };
}

/** Without a target the card stands in the middle of the window. */
export function centredCardPosition(card: Size, viewport: Size): CardPosition {
  return {
    left: Math.max(viewportMargin, (viewport.width - card.width) / 2),
    top: Math.max(viewportMargin, (viewport.height - card.height) / 2),
  };
}

/** True when a exists and both differ by less than half a pixel everywhere. */
export function sameRect(a: TargetRect | null | undefined, b: TargetRect): boolean {
  return (
    a != null &&
    Math.abs(a.top - b.top) < 0.5 &&
    Math.abs(a.left - b.left) < 0.5 &&
    Math.abs(a.width - b.width) < 0.5 &&
    Math.abs(a.height - b.height) < 0.5
  );
}
