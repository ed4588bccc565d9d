// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, screen, within } from "@testing-library/react";
import { MemoryFs } from "../bridge/testing/memoryFs";
import { contact, database } from "../model/testing/records";
import { flushSave, useDataStore } from "../store";
import { App } from "./App";
import { renderInRouter, resetDataStore } from "../shell/testing/harness";
import { renderApp } from "./testing/renderApp";

afterEach(() => {
  cleanup();
  resetDataStore();
});

describe("route table", () => {
  it.each([
    { entry: "/", path: "/contacts" },
    { entry: "/nirgendwo/tief", path: "/contacts" },
    { entry: "/contacts/unbekannt", path: "/contacts/unbekannt" },
    { entry: "/groups/g1", path: "/groups/g1" },
    { entry: "/events", path: "/events" },
    { entry: "/settings", path: "/settings" },
  ])("$entry lands on $path", ({ entry, path }) => {
    expect(renderApp({ entries: [entry] }).path()).toBe(path);
  });

  it("replaces the unknown entry, so going back skips it", () => {
    const probe = renderApp({ entries: ["/groups", "/unbekannt"] });
    expect(probe.path()).toBe("/contacts");
    probe.go(-1);
    expect(probe.path()).toBe("/groups");
  });
});

describe("App", () => {
  it("shows only the loading line until the database has loaded", () => {
    useDataStore.setState({ init: vi.fn(async () => {}), loaded: false, loading: true });
    renderInRouter(<App />);
    expect(screen.getByText("Lade…")).toBeTruthy();
    expect(screen.queryByRole("navigation")).toBeNull();
  });

  it("calls init once on mount and shows the layout once loaded", () => {
    const init = vi.fn(async () => {});
    useDataStore.setState({ init, loaded: true, loading: false });
    renderInRouter(<App />, { entries: ["/groups"] });
    expect(init).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("navigation").querySelector('[data-tour="nav-groups"]')?.getAttribute("aria-current")).toBe("page");
  });

  it("shows the book of a start that needs a repair while every write fails, with the save banner", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const mem = new MemoryFs();
    const uninstall = mem.install();
    const stored = JSON.stringify({ ...database({ contacts: [contact("anna", { firstName: "Anna", archived: "ja" as never })] }) });
    mem.files.set("data.json", new TextEncoder().encode(stored));
    const full = mem.failWhen((call) => (/^(write|copy|rename|mkdir)/.test(call.command) ? "ENOSPC" : undefined));
    try {
      renderInRouter(<App />);
      await screen.findByText(/^Änderungen konnten nicht gespeichert werden \(.*No space left on device/);
      expect(await screen.findByText(/Beim Einlesen wurden Unstimmigkeiten korrigiert: 1 Datensatz repariert\./)).toBeTruthy();
      expect(screen.getByRole("navigation")).toBeTruthy();
      expect(screen.queryByText("Fehler beim Laden der Daten")).toBeNull();
      expect(mem.readText("data.json")).toBe(stored);
    } finally {
      // The retry then writes the book, and no retry outlives the test.
      full();
      await expect(flushSave()).resolves.toBe(true);
      uninstall();
    }
  });

  it("shows the load failure on its own screen, without sidebar or page, as a focused alert with a heading", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const mem = new MemoryFs();
    const uninstall = mem.install();
    try {
      mem.files.set("data.json", new TextEncoder().encode("{kaputt"));
      renderInRouter(<App />);
      await screen.findByText("Fehler beim Laden der Daten");
      const reason = useDataStore.getState().error;
      expect(reason).toBeTruthy();
      expect(screen.getByText(reason!)).toBeTruthy();
      const alert = screen.getByRole("alert", { name: "Fehler beim Laden der Daten" });
      expect(within(alert).getByRole("heading", { level: 1 }).textContent).toBe("Fehler beim Laden der Daten");
      expect(document.getElementById(alert.getAttribute("aria-describedby")!)?.textContent).toBe(reason);
      expect(document.activeElement).toBe(alert);
      expect(screen.queryByRole("navigation")).toBeNull();
      expect(screen.queryByRole("main")).toBeNull();
    } finally {
      uninstall();
    }
  });
});
