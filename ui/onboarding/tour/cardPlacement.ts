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
 * must leave free, and how far the page has to scroll on to make room. */
export interface PlacementClearOfZone extends CardPosition {
  /** Pixels the page still has to scroll, 0 when the card fits as it is. */
  scroll: number;
}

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

/** The card beside a target that holds a drop zone, never over the zone: as
 * `placeTourCard` puts it when that leaves the zone free; else beside the
 * zone, on its preferred side and then the other, where the card fits; else
 * below the zone, where the page scrolls to make room (a window too low for
 * both is beyond help, and the card is clamped into it). */
export function placeClearOfZone(
  rect: TargetRect,
  zone: TargetRect,
  preferred: CardSide,
  card: Size,
  viewport: Size,
): PlacementClearOfZone {
  const placed = placeTourCard(rect, preferred, card, viewport);
  if (!covers(placed, card, zone)) return { ...placed, scroll: 0 };
  const sides: CardSide[] = preferred === "right" ? ["right", "left"] : ["left", "right"];
  const beside = sides.map((side) => candidate(side, zone, card)).find((position) => fits(position, card, viewport));
  if (beside) return { ...beside, scroll: 0 };
  const below = candidate("bottom", zone, card);
  return {
    left: clamp(below.left, viewportMargin, viewport.width - card.width - viewportMargin),
    top: clamp(below.top, viewportMargin, viewport.height - card.height - viewportMargin),
    scroll: scrollForRoomBelow(zone, card, viewport),
  };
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
