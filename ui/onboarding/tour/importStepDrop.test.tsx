// @vitest-environment jsdom
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, screen, waitFor } from "@testing-library/react";
import { DropHost } from "../../bridge/testing/dropHost";
import { MemoryFs } from "../../bridge/testing/memoryFs";
import { emptyDatabase } from "../../model";
import { flushSave, useDataStore } from "../../store";
import { renderInRouter, resetDataStore } from "../../shell/testing/harness";
import { AppRoutes } from "../../app/routes";
import { OnboardingRoot } from "./OnboardingRoot";
import { initialTourState, useTourStore } from "./tourStore";
import { installInlineWorker } from "../../import-export/background/testing/inlineWorker";

const mem = new MemoryFs();
const host = new DropHost();
let uninstall: () => void = () => {};
let uninstallWorker: () => void = () => {};

beforeAll(() => {
  uninstallWorker = installInlineWorker();
});
afterAll(() => uninstallWorker());

beforeEach(() => {
  uninstall = host.install(mem.transport);
  useTourStore.setState(initialTourState);
});

afterEach(async () => {
  cleanup();
  await flushSave();
  resetDataStore();
  uninstall();
  Reflect.deleteProperty(document, "elementsFromPoint");
  document.body.innerHTML = "";
});

const names = () => useDataStore.getState().db.contacts.map((c) => `${c.firstName} ${c.lastName}`);

/** Lets the host drop a list on the card's body text: the page's hit test
 * finds the text, the card, then the tour's layers and the page beneath. */
function dropOnCard(title: string, person: string): void {
  const card = screen.getByRole("dialog", { name: title });
  const text = card.querySelector("p")!;
  const layers = Array.from(document.querySelectorAll("[data-drop-through]"));
  const zone = screen.getByRole("button", { name: /hierher ziehen/ });
  document.elementsFromPoint = vi.fn(() => [text, card, ...layers, zone, document.body]);
  act(() => host.drop(200, 300, [{ name: "kontakte.csv", text: `Vorname;Nachname\n${person.replace(" ", ";")}\n` }]));
}

function moveTour(steps: number): void {
  act(() => {
    const tour = useTourStore.getState();
    for (let i = 0; i < Math.abs(steps); i++) (steps > 0 ? tour.next : tour.back)();
  });
}

describe("files dropped on the tour's card", () => {
  it("come in on the import step, and not on a step that shows the same section but asks for none", async () => {
    useDataStore.setState({ db: emptyDatabase(), loaded: true, loading: false, error: null });
    renderInRouter(
      <>
        <AppRoutes />
        <OnboardingRoot />
      </>,
      { entries: ["/settings"] },
    );
    act(() => useTourStore.getState().startTour(false, true));
    await waitFor(() => expect(host.listening.size).toBe(1));

    moveTour(4);
    dropOnCard("Dieselbe Person, dreimal in der Liste", "Bert Ohm");
    moveTour(-4);
    // Taken only if the zone is free again, that is if the first drop was not.
    dropOnCard("Zuerst deine Liste", "Anna Berg");
    await waitFor(() => expect(names()).toContain("Anna Berg"), { timeout: 10_000 });
    expect(names()).toEqual(["Anna Berg"]);
  }, 20_000);
});
