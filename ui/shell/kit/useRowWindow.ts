import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject } from "react";
import { flushSync } from "react-dom";
import { focusableSelector } from "./focusTrap";
import { registerFocusTaker, useRescueFocusOnUnmount } from "./focusRescue";
import { rowPieces, rowWindow, sameWindow, type RowPiece, type RowWindow } from "./rowWindow";

/** A list's row height: assumed until a row has been measured, then the
 * measured one, kept for the list's next mount. Coming back to the list, the
 * page then has its full height at once and a remembered offset lands. */
export interface RowHeightMemory {
  current: number;
}

export function rowHeightMemory(assumed: number): RowHeightMemory {
  return { current: assumed };
}

export interface RowWindowOptions<R> {
  rowHeight: RowHeightMemory;
  /** The element that scrolls the list; without it, the layout's main area. */
  scroller?: RefObject<HTMLElement | null>;
  /** Which row it is, wherever it stands: one key per row, the same across
   * changes of the list. The focus is kept on a row by it, so rows that come
   * or go before the focused one move the focus along with its row. */
  keyOf: (row: R) => string;
  /** Where the list stands and whether the page was come back to (a back
   * step, or a link back to the list): a row whose link was followed takes
   * the focus again on the way back. */
  returnTo?: { path: string; restore: boolean };
}

export interface RowWindowState<E extends HTMLElement> {
  /** The element whose children are the pieces, one element per piece. */
  list: RefObject<E>;
  /** What to render, in order. */
  pieces: readonly RowPiece[];
  /** The rows in and near the view. */
  window: RowWindow;
  rowHeight: number;
  /** Scrolls so that the row stands in the middle of the view; the window
   * follows with the scroll. */
  scrollToRow: (index: number) => void;
}

interface Shown {
  window: RowWindow;
  /** The key of the row that holds the focus. */
  focused: string | null;
}

interface RowPositions<R> {
  rows: readonly R[];
  /** Built on the first look-up that misses, in one pass. */
  byKey: Map<string, number> | null;
}

/** Where the row with `key` stands in `positions.rows`, or null when it is
 * not there. `near`, the row's last place, is tried first: most changes
 * leave the focused row where it was. */
function findRow<R>(positions: RowPositions<R>, keyOf: (row: R) => string, key: string, near: number | null): number | null {
  const { rows } = positions;
  if (near !== null && near < rows.length && keyOf(rows[near]) === key) return near;
  if (positions.byKey === null) {
    const byKey = new Map<string, number>();
    for (let index = 0; index < rows.length; index++) {
      const rowKey = keyOf(rows[index]);
      if (!byKey.has(rowKey)) byKey.set(rowKey, index);
    }
    positions.byKey = byKey;
  }
  return positions.byKey.get(key) ?? null;
}

/** A row and which of its controls, by their order in the row. */
interface RowControl {
  key: string;
  control: number;
}

/** Per list path, the row whose link was followed last, for the way back. */
const openedRows = new Map<string, RowControl>();

function controlsOf(row: Element | null | undefined): HTMLElement[] {
  return row ? Array.from(row.querySelectorAll<HTMLElement>(focusableSelector)) : [];
}

/** How far the page's header, stuck to the top of the main area, covers
 * its view: rows under it are not in view. */
function stuckHeaderHeight(view: HTMLElement, viewTop: number): number {
  const header = view.querySelector("header");
  if (header === null || getComputedStyle(header).position !== "sticky") return 0;
  return Math.max(0, header.getBoundingClientRect().bottom - viewTop);
}

/** Stands in for the view while nothing can be measured (a test document). */
function viewportHeight(): number {
  return window.innerHeight || document.documentElement.clientHeight || 800;
}

/** The rows of a long list that are rendered: those in or near the view of
 * the element that scrolls it, and the row that holds the focus, for as long
 * as it has it, so that keys act on it wherever the view is. Followed on
 * every scroll and resize, and measured again after every render, before it
 * is painted.
 *
 * The focused row is known by its key, so it stays the same row while the
 * list changes around it. Rendered elements must be keyed by the same key.
 * When the focused row leaves the list because the user acted on it (a
 * click or key on one of its controls), the focus goes to the same control
 * of the row that takes its place, or of the one before at the end; when it
 * leaves otherwise, to the list element itself, so that no other row's
 * control is acted on unasked. In a list with its own scroll box, a focused
 * row is scrolled into the box's view, just enough. */
export function useRowWindow<E extends HTMLElement, R>(rows: readonly R[], options: RowWindowOptions<R>): RowWindowState<E> {
  const { rowHeight: memory, scroller, keyOf, returnTo } = options;
  const count = rows.length;
  const returnPath = useRef(returnTo?.path);
  returnPath.current = returnTo?.path;
  const list = useRef<E>(null);
  const [rowHeight, setRowHeight] = useState(memory.current);
  /** A row to give the focus to once it is rendered: the one opened last,
   * on the way back to the list. Taken once, when the list mounts. */
  const pendingFocus = useRef<RowControl | null | undefined>(undefined);
  if (pendingFocus.current === undefined) {
    const opened = returnTo?.restore ? openedRows.get(returnTo.path) : undefined;
    if (returnTo) openedRows.delete(returnTo.path);
    pendingFocus.current = opened ?? null;
  }
  // Until the first measurement: the rows a window's height from the top.
  const [shown, setShown] = useState<Shown>(() => ({
    window: rowWindow(Number.MAX_SAFE_INTEGER, memory.current, 0, typeof window === "undefined" ? 0 : window.innerHeight),
    focused: pendingFocus.current?.key ?? null,
  }));
  /** The key of the row that holds the focus, as the last focus event told,
   * the element that took it and its place among the row's controls. */
  const focusedKey = useRef<string | null>(null);
  const focusedElement = useRef<Element | null>(null);
  const focusedControl = useRef(0);
  /** The row whose control the user last clicked or pressed a key on. */
  const actedOn = useRef<string | null>(null);
  /** The pieces and rows as rendered: the nth child of the list is the nth
   * piece. */
  const rendered = useRef<{ pieces: readonly RowPiece[]; rows: readonly R[]; keyOf: (row: R) => string }>({ pieces: [], rows, keyOf });
  const positions = useRef<RowPositions<R>>({ rows, byKey: null });
  if (positions.current.rows !== rows) positions.current = { rows, byKey: null };
  /** The focused row's place at the last render. */
  const focusedAt = useRef<number | null>(null);
  /** Whether the hook made the list element focusable, to take it back. */
  const madeFocusable = useRef(false);

  const start = Math.min(shown.window.start, count);
  const end = Math.min(shown.window.end, count);
  // Looked up again for a new list or another focused row only. A row the
  // user removed leaves its place to the next one (the previous at the end),
  // which is rendered there to take the focus.
  const focused = useMemo(() => {
    if (shown.focused === null) return null;
    const at = findRow(positions.current, keyOf, shown.focused, focusedAt.current);
    if (at !== null || actedOn.current !== shown.focused || focusedAt.current === null || count === 0) return at;
    return Math.min(focusedAt.current, count - 1);
  }, [rows, keyOf, shown.focused, count]);
  const shownWindow = useMemo(() => ({ start, end }), [start, end]);
  const pieces = useMemo(() => rowPieces(count, shownWindow, focused), [count, shownWindow, focused]);
  // Before the measurement below, which finds a row through it.
  useLayoutEffect(() => {
    rendered.current = { pieces, rows, keyOf };
    focusedAt.current = focused;
  }, [pieces, rows, keyOf, focused]);

  const viewOf = useCallback(
    (element: HTMLElement): HTMLElement | null => scroller?.current ?? element.closest("main"),
    [scroller],
  );

  /** The rendered element of the row at `index`, if it is rendered. */
  const rowElementAt = useCallback((index: number): Element | null => {
    const element = list.current;
    if (!element) return null;
    const at = rendered.current.pieces.findIndex((piece) => piece.kind === "row" && piece.index === index);
    return at < 0 ? null : (element.children[at] ?? null);
  }, []);

  /** Focuses the control at `control` in the row (its first one when it has
   * fewer), without scrolling the page; false when there is none. */
  const focusControl = useCallback((row: Element | null, control: number): boolean => {
    const controls = controlsOf(row);
    const target = controls[control] ?? controls[0];
    if (!target) return false;
    target.focus({ preventScroll: true });
    return document.activeElement === target;
  }, []);

  // The focused row has left the list and its element has gone with the
  // focus. When the user acted on it, the row now at its place takes the
  // focus on the same control; otherwise the list itself takes it, so that
  // it stays where the user was and no other row's control is acted on
  // unasked. A row that only moved keeps its element, and React keeps the
  // focus on it.
  useLayoutEffect(() => {
    const element = list.current;
    const lost = focusedElement.current;
    const lostKey = focusedKey.current;
    if (!element || lostKey === null || lost === null || lost.isConnected) return;
    focusedKey.current = null;
    focusedElement.current = null;
    const active = document.activeElement;
    if (active !== null && active !== document.body) return;
    const handedOn = actedOn.current === lostKey && focusedAt.current !== null;
    actedOn.current = null;
    if (handedOn && focusControl(rowElementAt(focusedAt.current!), focusedControl.current)) {
      // Told here: a list that changed its length has its focus listener
      // added again only after this.
      focusedKey.current = keyOf(rows[focusedAt.current!]);
      focusedElement.current = document.activeElement;
      return;
    }
    if (!element.hasAttribute("tabindex")) {
      element.tabIndex = -1;
      madeFocusable.current = true;
    }
    element.focus({ preventScroll: true });
  });

  // The row asked for, once it is rendered; given up when it is not in the
  // list (then the first row in view takes the focus, see below).
  useLayoutEffect(() => {
    const wanted = pendingFocus.current;
    if (!wanted) return;
    const at = findRow(positions.current, keyOf, wanted.key, null);
    if (at === null) return;
    pendingFocus.current = null;
    const active = document.activeElement;
    if (active !== null && active !== document.body) return;
    if (!focusControl(rowElementAt(at), wanted.control)) return;
    // Told here too: at mount the focus listener below is not there yet.
    focusedKey.current = wanted.key;
    focusedElement.current = document.activeElement;
    focusedControl.current = wanted.control;
  });

  const measure = useCallback(() => {
    const element = list.current;
    if (!element) return;
    const view = viewOf(element);
    const measurable = view !== null && view.clientHeight > 0;
    const viewTop = measurable ? view.getBoundingClientRect().top : 0;
    const viewHeight = measurable ? view.clientHeight : viewportHeight();

    const firstRow = rendered.current.pieces.findIndex((piece) => piece.kind === "row");
    const height = firstRow < 0 ? 0 : (element.children[firstRow]?.getBoundingClientRect().height ?? 0);
    let current = memory.current;
    if (height > 0 && Math.abs(height - current) > 0.01) {
      memory.current = current = height;
      setRowHeight(height);
    }
    // A focused element that went away took the focus with it.
    if (focusedKey.current !== null && !element.contains(document.activeElement)) {
      focusedKey.current = null;
      focusedElement.current = null;
    }
    const rowsTop = element.getBoundingClientRect().top - viewTop;
    // A row waiting for the focus stays rendered until it has it.
    const next: Shown = {
      window: rowWindow(count, current, rowsTop, viewHeight),
      focused: focusedKey.current ?? pendingFocus.current?.key ?? null,
    };
    setShown((before) => (sameWindow(before.window, next.window) && before.focused === next.focused ? before : next));
  }, [count, memory, viewOf]);

  useLayoutEffect(measure);

  /** The index of the first row whose top is in the view, and whether it is
   * rendered. */
  const firstRowInView = useCallback((): number | null => {
    const element = list.current;
    if (!element || count === 0) return null;
    const view = viewOf(element);
    const viewTop = view !== null && view.clientHeight > 0 ? view.getBoundingClientRect().top : 0;
    const rowsTop = element.getBoundingClientRect().top - viewTop - (view === null || scroller ? 0 : stuckHeaderHeight(view, viewTop));
    const index = Math.ceil(Math.max(0, -rowsTop) / memory.current);
    return Math.min(count - 1, index);
  }, [count, memory, viewOf, scroller]);

  // Coming back to the list for a row that has left it: the first row in
  // view takes the focus, once the page has its remembered scroll.
  useEffect(() => {
    const wanted = pendingFocus.current;
    if (!wanted) return;
    pendingFocus.current = null;
    const active = document.activeElement;
    if (active !== null && active !== document.body) return;
    const index = firstRowInView();
    if (index === null) return;
    if (!focusControl(rowElementAt(index), wanted.control)) {
      pendingFocus.current = { key: keyOf(rows[index]), control: wanted.control };
      measure();
    }
    // Once, at mount: later changes of the list ask nothing.
  }, []);

  // When the focus is dropped elsewhere on the page (a bar or dialog that
  // held it closed), the list takes it on its first row in view.
  useLayoutEffect(
    () =>
      registerFocusTaker(() => {
        const index = firstRowInView();
        return index !== null && focusControl(rowElementAt(index), 0);
      }),
    [firstRowInView, focusControl, rowElementAt],
  );
  useRescueFocusOnUnmount(list);

  useLayoutEffect(() => {
    const element = list.current;
    const view = element ? viewOf(element) : null;
    if (!element) return;
    // Rendered before the scrolled list is painted, so no blank rows show.
    const onScroll = () => flushSync(measure);
    view?.addEventListener("scroll", onScroll, { passive: true });
    const resize = view && typeof ResizeObserver === "function" ? new ResizeObserver(() => measure()) : null;
    if (view) resize?.observe(view);

    const rowOf = (target: EventTarget | null): Element | null => {
      let node = target instanceof Element ? target : null;
      while (node && node.parentElement !== element) node = node.parentElement;
      return node;
    };
    const rowKeyOf = (row: Element | null): string | null => {
      if (!row) return null;
      const shown = rendered.current;
      const piece = shown.pieces[Array.prototype.indexOf.call(element.children, row) as number];
      return piece?.kind === "row" ? shown.keyOf(shown.rows[piece.index]) : null;
    };
    /** Scrolls the list's own box just enough for the row to be in its
     * view; the page and the dialog around it stay. */
    const reveal = (row: Element) => {
      const box = scroller?.current;
      if (!box || box.clientHeight === 0) return;
      const boxTop = box.getBoundingClientRect().top + box.clientTop;
      const boxBottom = boxTop + box.clientHeight;
      const { top, bottom } = row.getBoundingClientRect();
      // Whole pixels up: a fraction left would leave the row's edge outside.
      if (top < boxTop) box.scrollTop -= Math.ceil(boxTop - top);
      else if (bottom > boxBottom) box.scrollTop += Math.ceil(Math.min(bottom - boxBottom, top - boxTop));
    };
    const onFocusIn = (event: FocusEvent) => {
      const row = rowOf(event.target);
      focusedKey.current = rowKeyOf(row);
      focusedElement.current = focusedKey.current === null ? null : (event.target as Element);
      if (focusedKey.current !== actedOn.current) actedOn.current = null;
      if (row !== null && focusedKey.current !== null) {
        focusedControl.current = Math.max(0, controlsOf(row).indexOf(event.target as HTMLElement));
        reveal(row);
      }
      measure();
    };
    const onAct = (event: Event) => {
      // Moving on from a row is not acting on it.
      if (event instanceof KeyboardEvent && (event.key === "Tab" || event.code === "Tab")) return;
      const row = rowOf(event.target);
      const key = rowKeyOf(row);
      actedOn.current = key;
      const path = returnPath.current;
      if (key === null || path === undefined) return;
      const link = event.type === "click" && event.target instanceof Element ? event.target.closest("a[href]") : null;
      if (link !== null && row!.contains(link)) {
        openedRows.set(path, { key, control: Math.max(0, controlsOf(row).indexOf(link as HTMLElement)) });
      }
    };
    let letGo: ReturnType<typeof setTimeout> | undefined;
    const onFocusOut = (event: FocusEvent) => {
      if (event.target === element && madeFocusable.current) {
        madeFocusable.current = false;
        element.removeAttribute("tabindex");
      }
      if (event.relatedTarget instanceof Node && element.contains(event.relatedTarget)) return;
      // Asked once the focus has settled: when the window itself loses the
      // focus, the element keeps it and gets it back on return.
      clearTimeout(letGo);
      letGo = setTimeout(() => {
        if (element.contains(document.activeElement)) return;
        focusedKey.current = null;
        focusedElement.current = null;
        measure();
      }, 0);
    };
    element.addEventListener("focusin", onFocusIn);
    element.addEventListener("focusout", onFocusOut);
    element.addEventListener("click", onAct);
    element.addEventListener("keydown", onAct);
    return () => {
      view?.removeEventListener("scroll", onScroll);
      resize?.disconnect();
      element.removeEventListener("focusin", onFocusIn);
      element.removeEventListener("focusout", onFocusOut);
      element.removeEventListener("click", onAct);
      element.removeEventListener("keydown", onAct);
      clearTimeout(letGo);
    };
  }, [measure, viewOf, scroller]);

  const scrollToRow = useCallback(
    (index: number) => {
      const element = list.current;
      const view = element ? viewOf(element) : null;
      if (!element || !view || view.clientHeight === 0) return;
      const rowsTop = element.getBoundingClientRect().top - view.getBoundingClientRect().top + view.scrollTop;
      const height = memory.current;
      view.scrollTop = Math.max(0, rowsTop + index * height - (view.clientHeight - height) / 2);
    },
    [memory, viewOf],
  );

  return { list, pieces, window: shownWindow, rowHeight, scrollToRow };
}
