// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, screen, waitFor, within } from "@testing-library/react";
import type { Database } from "../../model";
import { contact, database } from "../../model/testing/records";
import { addDemoData } from "..";
import { flushSave, useDataStore } from "../../store";
import { memoryFsForFile, renderInRouter, resetDataStore } from "../../shell/testing/harness";
import { AppRoutes } from "../../app/routes";
import { OnboardingRoot } from "./OnboardingRoot";
import { initialTourState, useTourStore } from "./tourStore";

memoryFsForFile();

// The test document has no layout: the main area gets a height and a scroll
// offset that it reports with a scroll event, and the rows their places, so
// the contact table renders only the rows near the view, as it does in the
// program.
const viewHeight = 800;
const rowHeight = 53;
const bodyTop = 240;
const rowLeft = 272;

function box(top: number, left: number, width: number, height: number): DOMRect {
  return { top, left, width, height, bottom: top + height, right: left + width, x: left, y: top, toJSON: () => ({}) } as DOMRect;
}

const offsets = new WeakMap<Element, number>();
const scrolled = () => offsets.get(document.querySelector("main")!) ?? 0;

beforeEach(() => {
  useTourStore.setState(initialTourState);
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockImplementation(function (this: HTMLElement) {
    return this.tagName === "MAIN" ? viewHeight : 0;
  });
  vi.spyOn(Element.prototype, "scrollTop", "get").mockImplementation(function (this: Element) {
    return offsets.get(this) ?? 0;
  });
  vi.spyOn(Element.prototype, "scrollTop", "set").mockImplementation(function (this: Element, value: number) {
    offsets.set(this, value);
    queueMicrotask(() => this.dispatchEvent(new Event("scroll")));
  });
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    if (this.tagName === "TBODY") return box(bodyTop - scrolled(), rowLeft, 900, 0);
    const place = this.tagName === "TR" ? Number(this.getAttribute("aria-rowindex")) - 2 : -1;
    if (place >= 0 && this.hasAttribute("data-contact-id")) return box(bodyTop + place * rowHeight - scrolled(), rowLeft, 900, rowHeight);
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

const person = (id: string, firstName: string, lastName: string) => contact(id, { firstName, lastName });

/** `count` contacts with last names, and Zora, who has only a first name,
 * in the middle of the stored order. */
function withZora(count: number): Database {
  const contacts = Array.from({ length: count - 1 }, (_, i) => person(`p${i}`, "Eva", `Nachname ${String(count - i).padStart(5, "0")}`));
  contacts.splice(Math.floor(count / 2), 0, person("zora", "Zora", ""));
  return database({ contacts });
}

/** The sample data beside 5,000 own contacts, 150 of them listed before the
 * sample contact: its row is shown, but far below the first screen. */
function samplesFarDown(): Database {
  const own = Array.from({ length: 5000 }, (_, i) => person(`p${i}`, "Eva", `${i < 150 ? "Aal" : "Zander"} ${String(i).padStart(5, "0")}`));
  return addDemoData(database({ contacts: own }));
}

function showTour(db: Database): void {
  useDataStore.setState({ db, loaded: true, loading: false, error: null });
  renderInRouter(
    <>
      <AppRoutes />
      <OnboardingRoot />
    </>,
  );
  act(() => useTourStore.getState().startTour(false));
}

function moveTour(steps: number): void {
  act(() => {
    const tour = useTourStore.getState();
    for (let i = 0; i < Math.abs(steps); i++) (steps > 0 ? tour.next : tour.back)();
  });
}

/** Waits for the spotlight on the row of the contact the row step names. */
async function spotlightOnNamedRow(): Promise<void> {
  const card = screen.getByRole("dialog", { name: "Ein Klick auf den Namen" });
  const named = /„(.+)“/.exec(within(card).getByText(/^Ein Klick auf die Zeile/).textContent ?? "")![1];
  const row = () =>
    Array.from(document.querySelectorAll<HTMLElement>('[data-tour="contacts-table"] tr[data-contact-id]')).find(
      (shown) => shown.querySelector("a")?.title.trim() === named,
    );
  await waitFor(
    () => {
      const { top, left } = row()!.getBoundingClientRect();
      expect(screen.getByTestId("tour-spotlight").style).toMatchObject({ top: `${top - 8}px`, left: `${left - 8}px` });
    },
    { timeout: 10_000 },
  );
}

const renderedRows = () => document.querySelectorAll("tr[data-contact-id]").length;

describe("the tour's row step", () => {
  it.each([20, 5000])("at %i contacts, one of them with only a first name, spotlights the row of the contact it names", async (count) => {
    showTour(withZora(count));
    moveTour(2);
    await spotlightOnNamedRow();
    // Only the rows near the view are there at 5,000.
    expect(renderedRows()).toBeLessThanOrEqual(Math.min(count, 60));
  }, 20_000);

  it("brings the sample contact's row into view, and again when the step comes back", async () => {
    showTour(samplesFarDown());
    moveTour(2);
    await spotlightOnNamedRow();
    expect(scrolled()).toBeGreaterThan(100 * rowHeight);
    expect(renderedRows()).toBeLessThan(60);

    // Back at the search, which stands at the top of the page.
    moveTour(-1);
    act(() => {
      document.querySelector("main")!.scrollTop = 0;
    });
    await waitFor(() => expect(scrolled()).toBe(0));
    moveTour(1);
    await spotlightOnNamedRow();
    expect(scrolled()).toBeGreaterThan(100 * rowHeight);
  }, 20_000);
});
