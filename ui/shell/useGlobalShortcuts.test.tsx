// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { emptyDatabase } from "../model";
import { useDataStore } from "../store";
import { renderLayout, resetDataStore } from "./testing/harness";
import { useUiStore } from "./uiStore";

const tour = { phase: "idle" };
const shortcutsAllowed = () => tour.phase === "idle";

const initialUi = useUiStore.getState();

beforeEach(() => {
  tour.phase = "idle";
});

afterEach(() => {
  cleanup();
  resetDataStore();
  useUiStore.setState(initialUi, true);
  document.body.innerHTML = "";
});

/** Presses Ctrl (⌘ on this desktop) with the key; true when the shortcut
 * took the event. */
function press(key: string, extra: { shiftKey?: boolean; altKey?: boolean; metaKey?: boolean } = {}, target: Element = document.body): boolean {
  let taken = false;
  act(() => {
    taken = !fireEvent.keyDown(target, { key, ctrlKey: true, ...extra });
  });
  return taken;
}

function slot() {
  return { label: "„Anna Berg“ gelöscht", db: emptyDatabase(), expiresAt: Date.now() + 15000 };
}

describe("global shortcuts", () => {
  it.each([
    { key: "1", path: "/contacts" },
    { key: "2", path: "/groups" },
    { key: "3", path: "/events" },
    { key: "4", path: "/history" },
    { key: ",", path: "/settings" },
  ])("Ctrl+$key opens $path as a new history entry", ({ key, path }) => {
    const probe = renderLayout({ entries: ["/groups/g1"], shortcutsAllowed });
    expect(press(key)).toBe(true);
    expect(probe.path()).toBe(path);
    probe.go(-1);
    expect(probe.path()).toBe("/groups/g1");
  });

  it.each([
    { name: "Alt", extra: { altKey: true } },
    { name: "Super", extra: { metaKey: true } },
  ])("does nothing with $name held as well", ({ extra }) => {
    const probe = renderLayout({ entries: ["/groups"], shortcutsAllowed });
    expect(press("k", extra)).toBe(false);
    expect(probe.path()).toBe("/groups");
    expect(useUiStore.getState().searchWanted).toBe(false);
  });

  it("leaves keys without Ctrl alone", () => {
    const probe = renderLayout({ entries: ["/groups"], shortcutsAllowed });
    let taken = false;
    act(() => {
      taken = !fireEvent.keyDown(document.body, { key: "1" });
    });
    expect(taken).toBe(false);
    expect(probe.path()).toBe("/groups");
  });

  it("Ctrl+K goes to the contacts and asks for the search box, also from inside a text field", () => {
    const probe = renderLayout({ entries: ["/contacts"], shortcutsAllowed });
    const field = document.body.appendChild(document.createElement("input"));
    expect(press("k", {}, field)).toBe(true);
    expect(probe.path()).toBe("/contacts");
    expect(useUiStore.getState().searchWanted).toBe(true);
    // A new entry even on the contact list itself.
    probe.go(-1);
    expect(probe.path()).toBe("/contacts");
  });

  it("Ctrl+Z and Ctrl+Shift+Z take back the last change while a slot exists", () => {
    const performUndo = vi.fn();
    useDataStore.setState({ undo: slot(), performUndo });
    renderLayout({ shortcutsAllowed });
    expect(press("z")).toBe(true);
    expect(press("Z", { shiftKey: true })).toBe(true);
    expect(performUndo).toHaveBeenCalledTimes(2);
  });

  it("Ctrl+Z leaves the key to the web view without a slot and inside fields that take text", () => {
    const performUndo = vi.fn();
    useDataStore.setState({ undo: null, performUndo });
    renderLayout({ shortcutsAllowed });
    expect(press("z")).toBe(false);

    useDataStore.setState({ undo: slot() });
    for (const html of ["<input>", '<input type="search">', '<input type="email">', "<textarea></textarea>"]) {
      const holder = document.body.appendChild(document.createElement("div"));
      holder.innerHTML = html;
      expect(press("z", {}, holder.firstElementChild!), html).toBe(false);
    }
    expect(performUndo).not.toHaveBeenCalled();
  });

  it.each(['<input type="checkbox">', '<input type="radio">', '<input type="file">', "<button>Löschen</button>", "<select></select>"])(
    "Ctrl+Z on %s, which takes no text, undoes the last change and says so",
    (html) => {
      renderLayout({ shortcutsAllowed });
      const performUndo = vi.fn();
      useDataStore.setState({ undo: { ...slot(), label: "2 Kontakte gelöscht" }, performUndo });
      const holder = document.body.appendChild(document.createElement("div"));
      holder.innerHTML = html;
      expect(press("z", {}, holder.firstElementChild!)).toBe(true);
      expect(performUndo).toHaveBeenCalledTimes(1);
      return waitFor(() => expect(screen.getByTestId("announcer").textContent).toBe("Rückgängig gemacht: 2 Kontakte gelöscht"));
    },
  );

  it("Ctrl+N runs the page's main action, and leaves the key alone without one", () => {
    renderLayout({ shortcutsAllowed });
    expect(press("n")).toBe(false);
    const run = vi.fn();
    act(() => useUiStore.getState().setPrimary({ label: "Neue Gruppe anlegen", run }));
    expect(press("n")).toBe(true);
    expect(run).toHaveBeenCalledTimes(1);
  });

  it("Ctrl+/ opens the shortcuts dialog, which then blocks every other shortcut until Ctrl+/ closes it", () => {
    const probe = renderLayout({ entries: ["/groups"], shortcutsAllowed });
    act(() => useUiStore.getState().setPrimary({ label: "Neue Gruppe anlegen", run: () => {} }));
    expect(press("/")).toBe(true);
    const dialog = screen.getByRole("dialog", { name: "Tastenkürzel" });
    expect(dialog.textContent).toContain("Neue Gruppe anlegen");
    expect(dialog.textContent).not.toContain("Neu anlegen (je nach Seite)");

    expect(press("1")).toBe(false);
    expect(probe.path()).toBe("/groups");

    expect(press("/")).toBe(true);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("stays off while any other dialog is open, Ctrl+/ included", () => {
    const probe = renderLayout({ entries: ["/groups"], shortcutsAllowed });
    const other = document.body.appendChild(document.createElement("div"));
    other.setAttribute("role", "dialog");
    expect(press("1")).toBe(false);
    expect(press("/")).toBe(false);
    expect(probe.path()).toBe("/groups");
    expect(useUiStore.getState().shortcutsOpen).toBe(false);
  });

  it.each(["welcome", "tour", "done"])("stays off while the tour is in phase %s", (phase) => {
    tour.phase = phase;
    const performUndo = vi.fn();
    useDataStore.setState({ undo: slot(), performUndo });
    const probe = renderLayout({ entries: ["/groups"], shortcutsAllowed });
    expect(press("1")).toBe(false);
    expect(press("z")).toBe(false);
    expect(press("/")).toBe(false);
    expect(probe.path()).toBe("/groups");
    expect(performUndo).not.toHaveBeenCalled();
  });

  it("stops listening once the layout is gone", () => {
    const performUndo = vi.fn();
    useDataStore.setState({ undo: slot(), performUndo });
    renderLayout({ shortcutsAllowed });
    cleanup();
    expect(press("z")).toBe(false);
    expect(performUndo).not.toHaveBeenCalled();
  });
});
