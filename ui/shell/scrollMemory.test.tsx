// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen } from "@testing-library/react";
import { restoreViewState } from "./navigation";
import { scrollPositions } from "./scrollMemory";
import { renderLayout, resetDataStore } from "./testing/harness";

afterEach(() => {
  cleanup();
  resetDataStore();
  scrollPositions.clear();
});

function main(): HTMLElement {
  return screen.getByRole("main");
}

function scrollTo(offset: number): void {
  main().scrollTop = offset;
  fireEvent.scroll(main());
}

describe("scroll memory of the main area", () => {
  it("brings the list back at its offset when going back, and forward again to the detail's", () => {
    const probe = renderLayout({ entries: ["/contacts"] });
    scrollTo(640);
    probe.go("/contacts/c1");
    expect(main().scrollTop).toBe(0);
    scrollTo(90);

    probe.go(-1);
    expect(probe.path()).toBe("/contacts");
    expect(main().scrollTop).toBe(640);
    probe.go(1);
    expect(main().scrollTop).toBe(90);
  });

  it("takes the offset as the user left the page, even before its scroll event came", () => {
    const probe = renderLayout({ entries: ["/contacts"] });
    scrollTo(200);
    main().scrollTop = 640;
    probe.go("/contacts/c1");
    expect(main().scrollTop).toBe(0);
    // The late event of the list's scroll arrives on the detail page.
    fireEvent.scroll(main());

    probe.go(-1);
    expect(main().scrollTop).toBe(640);
    probe.go(1);
    expect(main().scrollTop).toBe(0);
  });

  it("restores the offset for a link that carries the restore state", () => {
    const probe = renderLayout({ entries: ["/groups"] });
    scrollTo(300);
    probe.go("/groups/g1");
    probe.go("/groups", restoreViewState);
    expect(main().scrollTop).toBe(300);
  });

  it("starts a plain link at the top and forgets the old offset", () => {
    const probe = renderLayout({ entries: ["/groups"] });
    scrollTo(300);
    probe.go("/groups/g1");
    probe.go("/groups");
    expect(main().scrollTop).toBe(0);
    expect(scrollPositions.has("/groups")).toBe(false);

    probe.go("/groups/g1");
    probe.go("/groups", restoreViewState);
    expect(main().scrollTop).toBe(0);
  });

  it("starts at the top when the same path is pushed again", () => {
    const probe = renderLayout({ entries: ["/contacts"] });
    scrollTo(500);
    probe.go("/contacts");
    expect(main().scrollTop).toBe(0);
  });
});
