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
