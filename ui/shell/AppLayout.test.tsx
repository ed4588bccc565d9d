// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { useHistoryStore } from "../history";
import { useDataStore, useStartBackup } from "../store";
import { renderLayout, resetDataStore } from "./testing/harness";
import { useUiStore } from "./uiStore";

const initialUi = useUiStore.getState();

afterEach(() => {
  cleanup();
  resetDataStore();
  useHistoryStore.setState({ unwritten: null });
  useStartBackup.setState({ failed: null });
  useUiStore.setState(initialUi, true);
  localStorage.clear();
});

describe("sidebar", () => {
  it("hides the key caps while narrow and shows them once widened, storing the choice", () => {
    useUiStore.setState({ sidebarCollapsed: true });
    renderLayout();
    const menu = screen.getByRole("navigation");
    const toggle = screen.getByRole("button", { name: "Tastenkürzel im Menü anzeigen" });
    expect(toggle.getAttribute("aria-expanded")).toBe("false");
    expect(menu.querySelectorAll("kbd")).toHaveLength(0);

    fireEvent.click(toggle);
    expect(screen.getByRole("button", { name: "Tastenkürzel im Menü ausblenden" }).getAttribute("aria-expanded")).toBe("true");
    expect(within(menu).getByRole("link", { name: "Kontakte" }).textContent).toContain("Strg1");
    expect(localStorage.getItem("pellavo.sidebarCollapsed")).toBe("false");
  });

  it("marks the menu item of the route and of the pages below it, with tour anchors and tooltips", () => {
    renderLayout({ entries: ["/contacts/c1"] });
    const links = within(screen.getByRole("navigation", { name: "Hauptmenü" })).getAllByRole("link");
    expect(links.map((link) => link.getAttribute("data-tour"))).toEqual(["nav-contacts", "nav-groups", "nav-events", "nav-history", "nav-settings"]);
    expect(links.map((link) => link.getAttribute("aria-current"))).toEqual(["page", null, null, null, null]);
    expect(links[0].title).toBe("Kontakte (Strg 1)");
    expect(links[4].title).toBe("Einstellungen (Strg ,)");
  });

  it("opens the shortcuts dialog from its button, naming the key of this platform", () => {
    renderLayout();
    const button = screen.getByRole("button", { name: "Tastenkürzel" });
    expect(button.title).toBe("Tastenkürzel (Strg /)");
    fireEvent.click(button);
    const dialog = screen.getByRole("dialog", { name: "Tastenkürzel" });
    expect(dialog.textContent).toContain("Strg ist die Steuerungstaste unten links.");
    expect(dialog.textContent).not.toContain("⌘");
    expect(Array.from(dialog.querySelectorAll("li"), (row) => Array.from(row.querySelectorAll("kbd"), (cap) => cap.textContent).join(" ")).slice(0, 2)).toEqual([
      "Strg K",
      "Strg N",
    ]);
    expect(dialog.textContent).toContain("Dialog schließen, Suche leeren");
  });
});

describe("banners", () => {
  // Each live region is in the page before its text, which screen readers
  // then announce.
  it("shows the notice in a polite live region until it is closed", async () => {
    useDataStore.setState({ notice: "Die Datendatei war beschädigt." });
    renderLayout();
    const region = document.querySelector<HTMLElement>('main > [role="status"]')!;
    expect(region.getAttribute("aria-live")).toBe("polite");
    expect(region.textContent).toBe("");
    expect(await within(region).findByText("Die Datendatei war beschädigt.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Hinweis schließen" }));
    expect(region.textContent).toBe("");
    expect(useDataStore.getState().notice).toBeNull();
  });

  it("shows the save error as an alert with its reason until a save succeeds, without a close button", async () => {
    renderLayout();
    const region = document.querySelector<HTMLElement>('main > [role="alert"]')!;
    await act(async () => {
      await new Promise((frame) => requestAnimationFrame(frame));
    });
    act(() => useDataStore.setState({ saveError: "„data.json.tmp“ konnte nicht geschrieben werden: Permission denied (os error 13)" }));
    const text =
      "Änderungen konnten nicht gespeichert werden („data.json.tmp“ konnte nicht geschrieben werden: Permission denied (os error 13)). Es wird automatisch erneut versucht — bitte die App nicht schließen, ohne vorher ein Backup zu exportieren.";
    expect(region.textContent).toBe(text);
    expect(screen.queryByRole("button", { name: "Hinweis schließen" })).toBeNull();
    act(() => useDataStore.setState({ saveError: null }));
    expect(region.textContent).toBe("");
  });

  it("names the history and the day's backup in the same alert while a full disk keeps them unwritten", async () => {
    renderLayout();
    const region = document.querySelector<HTMLElement>('main > [role="alert"]')!;
    await act(async () => {
      await new Promise((frame) => requestAnimationFrame(frame));
    });
    const full = "No space left on device (os error 28)";
    act(() => {
      useHistoryStore.setState({ unwritten: { error: `„history.jsonl“ konnte nicht geschrieben werden: ${full}`, entries: [], rewrite: false } });
      useStartBackup.setState({ failed: `„backups/tagesbackup.tmp“ konnte nicht geschrieben werden: ${full}` });
    });
    expect(Array.from(region.querySelectorAll("p"), (line) => line.textContent)).toEqual([
      `Der Verlauf konnte nicht mitgeschrieben werden („history.jsonl“ konnte nicht geschrieben werden: ${full}). Die fehlenden Einträge werden nachgetragen, sobald wieder gespeichert werden kann.`,
      `Die heutige Tagessicherung konnte nicht angelegt werden („backups/tagesbackup.tmp“ konnte nicht geschrieben werden: ${full}). Sie wird nachgeholt, sobald wieder gespeichert werden kann.`,
    ]);
    act(() => useHistoryStore.setState({ unwritten: null }));
    expect(region.textContent).toMatch(/^Die heutige Tagessicherung/);
    act(() => useStartBackup.setState({ failed: null }));
    expect(region.textContent).toBe("");
  });
});
