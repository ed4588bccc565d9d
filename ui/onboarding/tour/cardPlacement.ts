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

/** `value` kept within `low` and `high`; `low` when they cross. */
export function clamp(value: number, low: number, high: number): number {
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

/** The card's own size at its width, and how much of its height is not its
 * text area: the header and the footer with its buttons, which stay whole
 * when the text area gives way. */
export interface CardMeasure extends Size {
  fixedHeight: number;
}

/** The page that scrolls the target, as the window shows it. */
export interface PageRoom {
  /** How far the page can still scroll up (its offset) and down. */
  up: number;
  down: number;
  /** The window's band where the page shows: from below its sticky header
   * to its foot. */
  top: number;
  bottom: number;
}

/** A page that does not scroll and has no header over it. */
export function fixedPage(viewport: Size): PageRoom {
  return { up: 0, down: 0, top: 0, bottom: viewport.height };
}

/** Where the card stands, how high its text area may be, and how far the
 * page has to scroll for that. */
export interface TourCardFit extends CardPosition {
  width: number;
  /** The most the text area may be high, its text scrolling within; null
   * for the text's own height. */
  textMaxHeight: number | null;
  /** Pixels the page has to scroll: down (the target moving up) when
   * positive, up when negative. `left` and `top` are where the card stands
   * once it has. */
  scroll: number;
}

/** The lowest the text area gets, about two lines. */
export const minTextHeight = 44;
/** How far the spotlight's rings reach beyond the target. */
const highlightReach = spotlightPadding + 4;

/** The page's scroll offsets, relative to where it stands, that a placement
 * may ask for; from `low` to `high`. */
interface Span {
  low: number;
  high: number;
}

function meet(a: Span, b: Span): Span | null {
  const low = Math.max(a.low, b.low);
  const high = Math.min(a.high, b.high);
  return low <= high ? { low, high } : null;
}

function shifted(rect: TargetRect, by: number): TargetRect {
  return { ...rect, top: rect.top - by };
}

/** The scrolls that keep the spotlight out from under the page's header and
 * show at least `need` pixels of it in the page's band. */
function shownSpan(rect: TargetRect, page: PageRoom, need: number): Span | null {
  const spotTop = rect.top - spotlightPadding;
  return meet({ low: spotTop - (page.bottom - need), high: spotTop - page.top }, { low: -page.up, high: page.down });
}

/** The scrolls, within `shown`, at which a card `height` high stands whole
 * inside the window's margins on `side` of the target. */
function sideSpan(side: CardSide, rect: TargetRect, width: number, height: number, viewport: Size, shown: Span): Span | null {
  const bottomEdge = viewport.height - viewportMargin;
  const highest = viewport.height - 2 * viewportMargin;
  switch (side) {
    case "bottom":
      return meet(shown, { low: rect.top + rect.height + cardGap + height - bottomEdge, high: rect.top + rect.height + cardGap - viewportMargin });
    case "top":
      return meet(shown, { low: rect.top - cardGap - bottomEdge, high: rect.top - cardGap - height - viewportMargin });
    case "right":
      return height <= highest && rect.left + rect.width + cardGap + width <= viewport.width - viewportMargin ? shown : null;
    case "left":
      return height <= highest && rect.left - cardGap - width >= viewportMargin ? shown : null;
  }
}

/** The span's whole pixels, where it holds one: the page scrolls by them. */
function wholePixels(span: Span): Span {
  const low = Math.ceil(span.low - 1e-6);
  const high = Math.floor(span.high + 1e-6);
  return low <= high ? { low, high } : span;
}

/** The highest card that `sideSpan` takes on that side, or 0. */
function roomOn(side: CardSide, rect: TargetRect, width: number, viewport: Size, shown: Span): number {
  const highest = viewport.height - 2 * viewportMargin;
  const { low, high } = wholePixels(shown);
  let room: number;
  switch (side) {
    case "bottom":
      room = viewport.height - viewportMargin - (rect.top + rect.height + cardGap - high);
      break;
    case "top":
      room = rect.top - cardGap - viewportMargin - Math.max(low, rect.top - cardGap - (viewport.height - viewportMargin));
      break;
    default:
      room = highest;
  }
  room = Math.min(Math.floor(room + 1e-6), highest);
  return room > 0 && sideSpan(side, rect, width, room, viewport, shown) !== null ? room : 0;
}

/** The card on `side` of the target, kept inside the window's margins. */
function positionOn(side: CardSide, rect: TargetRect, card: Size, viewport: Size): CardPosition {
  const at = candidate(side, rect, card);
  return {
    left: clamp(at.left, viewportMargin, viewport.width - card.width - viewportMargin),
    top: clamp(at.top, viewportMargin, viewport.height - card.height - viewportMargin),
  };
}

/** The text area's height in a card lowered to `height`; null when the card
 * stands at its own height. */
function textRoom(card: CardMeasure, height: number): number | null {
  return height < card.height ? Math.max(0, height - card.fixedHeight) : null;
}

/** The card's box stays apart from the target and the rings around it. */
function apart(position: CardPosition, card: Size, rect: TargetRect): boolean {
  return (
    position.left + card.width <= rect.left - highlightReach ||
    position.left >= rect.left + rect.width + highlightReach ||
    position.top + card.height <= rect.top - highlightReach ||
    position.top >= rect.top + rect.height + highlightReach
  );
}

/** Where the tour's card stands beside its target in any window: whole
 * inside the window's margins, apart from the target, and the target shown
 * in the page's band, not under its sticky header.
 *
 * As `placeTourCard` puts it when that is so where the page stands. Else,
 * in that order of preference: the page scrolled so that the whole card
 * stands beside the whole target (on its preferred side first, then the
 * others in `placeTourCard`'s order); a target higher than half the band
 * shown from its top, at least half of it; the text area lowered, on the
 * side with the most room, the target whole if it fits in the band, else
 * at least half of it. In a window with no such room at all the card
 * stands as `placeTourCard` puts it, its text area lowered to fit. */
export function fitTourCard(rect: TargetRect, preferred: CardSide, card: CardMeasure, viewport: Size, page: PageRoom): TourCardFit {
  const width = Math.min(card.width, viewport.width - 2 * viewportMargin);
  const highest = viewport.height - 2 * viewportMargin;
  const sides = [preferred, ...fallbackOrder.filter((side) => side !== preferred)];
  const spotHeight = rect.height + 2 * spotlightPadding;
  const whole = Math.min(spotHeight, page.bottom - page.top);
  const tall = spotHeight > (page.bottom - page.top) / 2;
  // The scroll that shows the most of the target with the least movement.
  const spotTop = rect.top - spotlightPadding;
  const ideal = clamp(0, spotTop - (page.bottom - whole), spotTop - page.top);

  const fitted = (side: CardSide, height: number, span: Span): TourCardFit => {
    // Whole pixels where the span holds one, as the page scrolls by them:
    // a fraction short, the card would not fit where it was put.
    const pixels = wholePixels(span);
    const scroll = pixels === span ? clamp(ideal, span.low, span.high) : clamp(Math.round(ideal), pixels.low, pixels.high);
    const position = positionOn(side, shifted(rect, scroll), { width, height }, viewport);
    return { ...position, width, textMaxHeight: textRoom(card, height), scroll };
  };

  const usual = placeTourCard(rect, preferred, { width, height: card.height }, viewport);
  const shownHere = shownSpan(rect, page, whole);
  if (card.height <= highest && apart(usual, { width, height: card.height }, rect) && shownHere !== null && shownHere.low <= 0 && shownHere.high >= 0) {
    return { ...usual, width, textMaxHeight: null, scroll: 0 };
  }

  // The whole card: the page scrolled, then the target cut at the foot.
  for (const need of tall ? [whole, whole / 2] : [whole]) {
    const shown = shownSpan(rect, page, need);
    if (shown === null) continue;
    for (const side of sides) {
      const span = sideSpan(side, rect, width, card.height, viewport, shown);
      if (span !== null) return fitted(side, card.height, span);
    }
  }

  // The text area lowered as little as the sides allow.
  let best: { side: CardSide; room: number; shown: Span } | null = null;
  for (const need of [whole, whole / 2]) {
    const shown = shownSpan(rect, page, need);
    if (shown === null) continue;
    for (const side of sides) {
      const room = roomOn(side, rect, width, viewport, shown);
      if (best === null || room > best.room) best = { side, room, shown };
    }
    if (best !== null && best.room >= card.fixedHeight + minTextHeight) break;
  }
  if (best !== null && best.room >= card.fixedHeight) {
    const height = Math.min(best.room, card.height);
    return fitted(best.side, height, sideSpan(best.side, rect, width, height, viewport, best.shown)!);
  }

  const height = Math.min(card.height, highest);
  return { ...placeTourCard(rect, preferred, { width, height }, viewport), width, textMaxHeight: textRoom(card, height), scroll: 0 };
}

/** Without a target the card stands in the middle of the window. */
export function centredCardPosition(card: Size, viewport: Size): CardPosition {
  return {
    left: Math.max(viewportMargin, (viewport.width - card.width) / 2),
    top: Math.max(viewportMargin, (viewport.height - card.height) / 2),
  };
}

/** The card without a target, centred, its text area lowered in a window
 * lower than the card. */
export function centredTourCard(card: CardMeasure, viewport: Size): TourCardFit {
  const width = Math.min(card.width, viewport.width - 2 * viewportMargin);
  const height = Math.min(card.height, viewport.height - 2 * viewportMargin);
  return { ...centredCardPosition({ width, height }, viewport), width, textMaxHeight: textRoom(card, height), scroll: 0 };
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
