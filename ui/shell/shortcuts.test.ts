// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { isTextField, shortcutCaps, shortcutForEvent, shortcutTooltip } from "./shortcuts";

const plain = { metaKey: false, ctrlKey: false, altKey: false };

describe("shortcutForEvent", () => {
  // Ctrl plays the part of ⌘ on this desktop; Super and Alt spoil a shortcut.
  it.each([
    { keys: { ...plain, ctrlKey: true, key: "k" }, id: "search" },
    { keys: { ...plain, ctrlKey: true, key: "K" }, id: "search" },
    { keys: { ...plain, ctrlKey: true, key: "Z" }, id: "undo" },
    { keys: { ...plain, ctrlKey: true, key: "," }, id: "settings" },
    { keys: { ...plain, ctrlKey: true, key: "/" }, id: "help" },
    { keys: { ...plain, ctrlKey: true, key: "4" }, id: "history" },
    { keys: { ...plain, key: "k" }, id: null },
    { keys: { ...plain, metaKey: true, key: "k" }, id: null },
    { keys: { ...plain, ctrlKey: true, altKey: true, key: "k" }, id: null },
    { keys: { ...plain, ctrlKey: true, metaKey: true, key: "k" }, id: null },
    { keys: { ...plain, ctrlKey: true, key: "x" }, id: null },
    { keys: { ...plain, ctrlKey: true, key: "Control" }, id: null },
  ])("$keys gives $id", ({ keys, id }) => {
    expect(shortcutForEvent(keys)).toBe(id);
  });
});

describe("isTextField", () => {
  it.each([
    ["input", true],
    ["textarea", true],
    ["select", true],
    ["button", false],
    ["div", false],
  ])("<%s> is a text field: %s", (tag, expected) => {
    expect(isTextField(document.createElement(tag))).toBe(expected);
  });

  it("is false without an element", () => {
    expect(isTextField(null)).toBe(false);
    expect(isTextField(window)).toBe(false);
  });
});

describe("caps and tooltips", () => {
  it("gives the caps of a known shortcut and none for an unknown one", () => {
    expect(shortcutCaps("settings")).toEqual(["⌘", ","]);
    expect(shortcutCaps("nothing")).toEqual([]);
  });

  it("writes the tooltip as label and caps", () => {
    expect(shortcutTooltip("Kontakte", "contacts")).toBe("Kontakte (⌘ 1)");
  });
});
