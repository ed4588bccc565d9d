// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useState } from "react";
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { emptyDatabase, type Database } from "../../model";
import { flushSave, useDataStore } from "../../store";
import { addressBook } from "../../store/testing/fixtures";
import { memoryFsForFile, renderInRouter, resetDataStore, type Probe } from "../../shell/testing/harness";
import { AppRoutes } from "../../app/routes";
import { Modal } from "../../shell/kit";
import { addDemoData, countDemoData, hasDemoData } from "..";
import { OnboardingRoot } from "./OnboardingRoot";
import { initialTourState, useTourStore } from "./tourStore";

const mem = memoryFsForFile();

beforeEach(() => {
  mem.files.clear();
  useTourStore.setState(initialTourState);
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(async () => {
  cleanup();
  await flushSave();
  resetDataStore();
  vi.restoreAllMocks();
  document.body.innerHTML = "";
});

const tour = () => useTourStore.getState();

function show(db: Database, entries = ["/contacts"]): Probe {
  useDataStore.setState({ db, loaded: true, loading: false, error: null });
  return renderInRouter(
    <>
      <AppRoutes />
      <OnboardingRoot />
    </>,
    { entries },
  );
}

const dialog = () => screen.getByRole("dialog");
const caption = () => within(dialog()).getByText(/^Schritt \d+ von \d+$/).textContent;

function press(key: string): boolean {
  let taken = false;
  act(() => {
    taken = !fireEvent.keyDown(window, { key });
  });
  return taken;
}

async function settle(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
}

describe("welcome", () => {
  it("with own data offers the tour over them and names no import", () => {
    show(addressBook());
    act(() => tour().openWelcome());
    const welcome = screen.getByRole("dialog", { name: "Einmal alles zeigen?" });
    expect(within(welcome).getByText("Ein kurzer Rundgang an deinen eigenen Kontakten — geändert wird nichts.")).toBeTruthy();
    const own = within(welcome).getByRole("button", { name: "Mit meinen Kontakten" });
    expect(document.activeElement).toBe(own);
    expect(within(welcome).getByText("Der Rundgang läuft an deiner eigenen Liste — geändert wird nichts.")).toBeTruthy();
    expect(within(welcome).getAllByRole("listitem").map((item) => item.textContent)).toEqual([
      "Kontakte, Gruppen und Events",
      "Zwei Minuten, nur Zuschauen",
      "Warum nichts kaputtgehen kann",
    ]);
  });

  it("with only sample data greets as on a first start", () => {
    show(addDemoData(emptyDatabase()));
    act(() => tour().openWelcome());
    const welcome = screen.getByRole("dialog", { name: "Willkommen bei Pellavo." });
    expect(welcome.querySelector("p")?.textContent).toBe("Alles, was du über Menschen weißt, an einem Ort. Ich zeige dir kurz, wo was ist.");
    expect(within(welcome).getByRole("button", { name: "Meine Kontakte laden" })).toBeTruthy();
    expect(within(welcome).getByText("Excel-Datei oder Liste aus Outlook — der Rundgang beginnt damit, sie hineinzuziehen.")).toBeTruthy();
  });

  it("neither Escape nor the backdrop closes it; „Später“ does and writes the marker", async () => {
    show(addressBook());
    act(() => tour().openWelcome());
    press("Escape");
    fireEvent.click(document.querySelector('[aria-hidden="true"].fixed.inset-0')!);
    expect(tour().phase).toBe("welcome");
    fireEvent.click(screen.getByRole("button", { name: "Später" }));
    expect(tour().phase).toBe("idle");
    expect(screen.queryByRole("dialog")).toBeNull();
    await settle();
    expect(JSON.parse(mem.readText("onboarding.json")!)).toMatchObject({ seenTour: 1 });
  });

  it("„Erst mal mit Beispieldaten“ adds the sample data and starts the tour at the contacts", async () => {
    const probe = show(emptyDatabase(), ["/groups"]);
    act(() => tour().openWelcome());
    fireEvent.click(screen.getByRole("button", { name: "Erst mal mit Beispieldaten" }));
    expect(tour()).toMatchObject({ phase: "tour", demoAdded: true, total: 15 });
    expect(countDemoData(useDataStore.getState().db)).toEqual({ contacts: 12, groups: 6, events: 3 });
    expect(caption()).toBe("Schritt 1 von 15");
    expect(screen.getByRole("dialog", { name: "Hier wohnen deine Kontakte" })).toBeTruthy();
    expect(probe.path()).toBe("/contacts");
    await settle();
    expect(mem.readText("onboarding.json")).toBeDefined();
  });

  it("„Meine Kontakte laden“ on an empty database begins at the import on the settings page", () => {
    const probe = show(emptyDatabase());
    act(() => tour().openWelcome());
    fireEvent.click(screen.getByRole("button", { name: "Meine Kontakte laden" }));
    expect(tour()).toMatchObject({ phase: "tour", demoAdded: false, startWithImport: true, total: 10 });
    expect(screen.getByRole("dialog", { name: "Zuerst deine Liste" })).toBeTruthy();
    expect(within(dialog()).getByText("Das Wichtigste")).toBeTruthy();
    expect(probe.path()).toBe("/settings");
  });
});

describe("tour", () => {
  function startDemoTour(entries?: string[]): Probe {
    const probe = show(emptyDatabase(), entries);
    act(() => tour().openWelcome());
    fireEvent.click(screen.getByRole("button", { name: "Erst mal mit Beispieldaten" }));
    return probe;
  }

  it("steps forward and back with the keys and the buttons, going to each step's route", () => {
    const probe = startDemoTour();
    expect(screen.queryByRole("button", { name: "Zurück" })).toBeNull();
    expect(press("ArrowLeft")).toBe(true);
    expect(caption()).toBe("Schritt 1 von 15");
    expect(press("ArrowRight")).toBe(true);
    expect(caption()).toBe("Schritt 2 von 15");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Weiter" }));
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    // "profile": the example contact's own page.
    expect(screen.getByRole("dialog", { name: /^Alles über .+ auf einer Seite$/ })).toBeTruthy();
    expect(probe.path()).toMatch(/^\/contacts\/demo-c-/);
    fireEvent.click(screen.getByRole("button", { name: "Zurück" }));
    expect(caption()).toBe("Schritt 3 von 15");
    expect(probe.path()).toBe("/contacts");
  });

  it("ends on the last step with „Fertig“ like the arrow key, and the sample data leave", () => {
    startDemoTour();
    for (let i = 0; i < 14; i++) press("ArrowRight");
    expect(caption()).toBe("Schritt 15 von 15");
    expect(screen.getByRole("button", { name: "Fertig" })).toBeTruthy();
    press("ArrowRight");
    expect(tour().phase).toBe("done");
    expect(hasDemoData(useDataStore.getState().db)).toBe(false);
    const finish = screen.getByRole("dialog", { name: "Das war alles." });
    expect(within(finish).getByText("Die erfundenen Personen sind wieder weg. Leg los mit „Neuer Kontakt“ oben rechts.")).toBeTruthy();
  });

  it.each([
    { name: "Escape", end: () => press("Escape") },
    { name: "the close button", end: () => fireEvent.click(screen.getByRole("button", { name: "Rundgang beenden" })) },
  ])("$name on any step opens the finish dialog; the sample data are gone", async ({ end }) => {
    startDemoTour();
    press("ArrowRight");
    press("ArrowRight");
    end();
    expect(tour()).toMatchObject({ phase: "done", demoAdded: false, demoRemoved: true });
    expect(countDemoData(useDataStore.getState().db)).toEqual({ contacts: 0, groups: 0, events: 0 });
    const finish = screen.getByRole("dialog", { name: "Das war alles." });
    expect(document.activeElement).toBe(within(finish).getByRole("button", { name: "Los geht's" }));
    press("Escape");
    expect(tour().phase).toBe("done");
    mem.files.delete("onboarding.json");
    fireEvent.click(within(finish).getByRole("button", { name: "Los geht's" }));
    expect(tour().phase).toBe("idle");
    expect(screen.queryByRole("dialog")).toBeNull();
    await settle();
    expect(mem.readText("onboarding.json")).toBeDefined();
  });

  it("with own data nothing is added or removed, and the finish dialog has no note", () => {
    show(addressBook());
    const before = useDataStore.getState().db;
    act(() => tour().openWelcome());
    fireEvent.click(screen.getByRole("button", { name: "Mit meinen Kontakten" }));
    press("Escape");
    expect(useDataStore.getState().db).toBe(before);
    expect(screen.queryByText(/Die erfundenen Personen/)).toBeNull();
  });

  it("leaves its keys to a dialog open above it", () => {
    function ImportReport() {
      const [open, setOpen] = useState(true);
      return (
        <Modal open={open} aboveTour onClose={() => setOpen(false)} title="Import abgeschlossen">
          <button type="button">Doppelte jetzt klären (1)</button>
        </Modal>
      );
    }
    startDemoTour(["/settings"]);
    render(<ImportReport />);
    const report = screen.getByRole("dialog", { name: "Import abgeschlossen" });
    expect(report.closest("[data-above-tour]")).not.toBeNull();

    expect(press("ArrowRight")).toBe(false);
    act(() => {
      fireEvent.keyDown(within(report).getByRole("button", { name: "Doppelte jetzt klären (1)" }), { key: "Escape" });
    });
    expect(screen.queryByRole("dialog", { name: "Import abgeschlossen" })).toBeNull();
    expect(tour()).toMatchObject({ phase: "tour", step: 0 });
    press("ArrowRight");
    expect(tour().step).toBe(1);
  });

  it("keeps its steps when the data change during the tour", () => {
    startDemoTour();
    act(() => useDataStore.getState().replaceAll(emptyDatabase(), "Alles gelöscht"));
    expect(caption()).toBe("Schritt 1 von 15");
    expect(tour().total).toBe(15);
  });
});
