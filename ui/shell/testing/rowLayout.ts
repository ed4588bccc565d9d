// The test document has no layout. A windowed list measures three things:
// the layout's main area (its height and top), its rows' height and where
// its list element begins. This stands in for them: the main area is
// `viewHeight` pixels high at the top of the window, every table row and
// list item is `rowHeight` high, and the list element (a table body or a
// list) begins `listTop` pixels below the main area's top, moved up by the
// scroll offset.
import { act, fireEvent } from "@testing-library/react";
import { vi } from "vitest";

export interface RowLayout {
  viewHeight: number;
  rowHeight: number;
  listTop: number;
  /** Scrolls the main area to `offset` and tells the list. */
  scrollTo: (offset: number) => void;
}

function box(top: number, height: number): DOMRect {
  return { top, height, bottom: top + height, left: 0, right: 0, width: 0, x: 0, y: top, toJSON: () => ({}) } as DOMRect;
}

/** Call in `beforeEach`; `vi.restoreAllMocks` takes it back. */
export function standInRowLayout({ viewHeight = 800, rowHeight, listTop = 200 }: { viewHeight?: number; rowHeight: number; listTop?: number }): RowLayout {
  let scrolled = 0;
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockImplementation(function (this: HTMLElement) {
    return this.tagName === "MAIN" ? viewHeight : 0;
  });
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    if (this.tagName === "TBODY" || this.tagName === "UL") return box(listTop - scrolled, 0);
    if (this.tagName === "TR" || this.tagName === "LI") return box(0, rowHeight);
    return box(0, viewHeight);
  });
  return {
    viewHeight,
    rowHeight,
    listTop,
    scrollTo(offset) {
      scrolled = offset;
      const main = document.querySelector("main");
      if (!main) throw new Error("no main area to scroll");
      main.scrollTop = offset;
      act(() => {
        fireEvent.scroll(main);
      });
    },
  };
}
