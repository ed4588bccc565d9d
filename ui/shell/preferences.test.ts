// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { readUiPreference, writeUiPreference } from "./preferences";
import { createUiStore } from "./uiStore";

afterEach(() => localStorage.clear());

function store(entries: Record<string, string>): void {
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
}

describe("readUiPreference", () => {
  it.each<{ stored: Record<string, string>; expected: boolean }>([
    { stored: {}, expected: true },
    { stored: { "pellavo.sidebarCollapsed": "false" }, expected: false },
    { stored: { "pellavo.sidebarCollapsed": "true" }, expected: true },
    { stored: { "pellavo.sidebarCollapsed": "" }, expected: false },
    { stored: { "pellavo.sidebarCollapsed": "yes" }, expected: false },
    { stored: { "tessaron.sidebarCollapsed": "false" }, expected: false },
    { stored: { "pellavo.sidebarCollapsed": "true", "tessaron.sidebarCollapsed": "false" }, expected: true },
  ])("with $stored reads $expected", ({ stored, expected }) => {
    store(stored);
    expect(readUiPreference("sidebarCollapsed", true)).toBe(expected);
  });

  it("falls back to the default when the storage fails", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    expect(readUiPreference("sidebarCollapsed", true)).toBe(true);
  });
});

describe("writeUiPreference", () => {
  it("ignores a storage that refuses to write", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(() => writeUiPreference("sidebarCollapsed", false)).not.toThrow();
  });
});

describe("sidebarCollapsed in the UI store", () => {
  it("starts narrow with nothing stored", () => {
    expect(createUiStore().getState().sidebarCollapsed).toBe(true);
  });

  it("starts wide from the legacy key and writes only the current key on toggle", () => {
    store({ "tessaron.sidebarCollapsed": "false" });
    const ui = createUiStore();
    expect(ui.getState().sidebarCollapsed).toBe(false);

    ui.getState().toggleSidebar();
    expect(ui.getState().sidebarCollapsed).toBe(true);
    expect(localStorage.getItem("pellavo.sidebarCollapsed")).toBe("true");
    expect(localStorage.getItem("tessaron.sidebarCollapsed")).toBe("false");

    ui.getState().toggleSidebar();
    expect(localStorage.getItem("pellavo.sidebarCollapsed")).toBe("false");
  });

  it("keeps the choice for the run when the storage fails", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    const ui = createUiStore();
    ui.getState().toggleSidebar();
    expect(ui.getState().sidebarCollapsed).toBe(false);
  });
});
