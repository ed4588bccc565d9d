// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, screen } from "@testing-library/react";
import { MemoryFs } from "../bridge/testing/memoryFs";
import { useDataStore } from "../store";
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

  it("shows the load failure on its own screen, without sidebar or page", async () => {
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
      expect(screen.queryByRole("navigation")).toBeNull();
      expect(screen.queryByRole("main")).toBeNull();
    } finally {
      uninstall();
    }
  });
});
