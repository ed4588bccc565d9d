// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, screen, waitFor, within } from "@testing-library/react";
import type { Contact } from "../../model";
import { contact, database } from "../../model/testing/records";
import { flushSave, useDataStore } from "../../store";
import { memoryFsForFile, renderInRouter, resetDataStore } from "../../shell/testing/harness";
import { AppRoutes } from "../../app/routes";
import { OnboardingRoot } from "./OnboardingRoot";
import { initialTourState, useTourStore } from "./tourStore";

memoryFsForFile();

// The test document has no layout: the main area gets a height and the rows
// theirs, so the contact table renders only the rows near the view, as it
// does in the program.
const viewHeight = 800;
const rowHeight = 53;
const bodyTop = 240;
const rowLeft = 272;

function box(top: number, left: number, width: number, height: number): DOMRect {
  return { top, left, width, height, bottom: top + height, right: left + width, x: left, y: top, toJSON: () => ({}) } as DOMRect;
}

beforeEach(() => {
  useTourStore.setState(initialTourState);
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockImplementation(function (this: HTMLElement) {
    return this.tagName === "MAIN" ? viewHeight : 0;
  });
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    if (this.tagName === "TBODY") return box(bodyTop, rowLeft, 900, 0);
    const place = this.tagName === "TR" ? Number(this.getAttribute("aria-rowindex")) - 2 : -1;
    if (place >= 0 && this.hasAttribute("data-contact-id")) return box(bodyTop + place * rowHeight, rowLeft, 900, rowHeight);
    return box(0, 0, 0, 0);
  });
});

afterEach(async () => {
  cleanup();
  await flushSave();
  resetDataStore();
  vi.restoreAllMocks();
  document.body.innerHTML = "";
});

/** `count` contacts with last names, and Zora, who has only a first name,
 * in the middle of the stored order. */
function withZora(count: number): Contact[] {
  const contacts = Array.from({ length: count - 1 }, (_, i) =>
    contact(`p${i}`, { firstName: "Eva", lastName: `Nachname ${String(count - i).padStart(5, "0")}` }),
  );
  contacts.splice(Math.floor(count / 2), 0, contact("zora", { firstName: "Zora", lastName: "" }));
  return contacts;
}

describe("the tour's row step", () => {
  it.each([20, 5000])("at %i contacts puts its spotlight on the row of the contact it names", async (count) => {
    useDataStore.setState({ db: database({ contacts: withZora(count) }), loaded: true, loading: false, error: null });
    renderInRouter(
      <>
        <AppRoutes />
        <OnboardingRoot />
      </>,
    );
    act(() => {
      useTourStore.getState().startTour(false);
      useTourStore.getState().next();
      useTourStore.getState().next();
    });

    const card = screen.getByRole("dialog", { name: "Ein Klick auf den Namen" });
    const named = /„(.+)“/.exec(within(card).getByText(/^Ein Klick auf die Zeile/).textContent ?? "")![1];
    const spotlight = await waitFor(() => screen.getByTestId("tour-spotlight"), { timeout: 10_000 });
    const rows = Array.from(document.querySelectorAll<HTMLElement>('[data-tour="contacts-table"] tr[data-contact-id]'));
    // Only the rows near the view are there at 5,000.
    expect(rows.length).toBeLessThanOrEqual(Math.min(count, 60));
    const row = rows.find((shown) => shown.querySelector("a")?.title.trim() === named);
    expect(row).toBeDefined();
    const { top, left } = row!.getBoundingClientRect();
    expect(spotlight.style).toMatchObject({ top: `${top - 8}px`, left: `${left - 8}px` });
  }, 20_000);
});
