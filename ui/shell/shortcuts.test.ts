// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { commandKeys, keyPlatformOf } from "./keyPlatform";
import { isTextField, shortcutCaps, shortcutForEvent, shortcutTableFor, shortcutTooltip } from "./shortcuts";

const plain = { metaKey: false, ctrlKey: false, altKey: false };

describe("shortcutForEvent", () => {
  // Ctrl plays the part of ⌘ on this desktop; Super and Alt spoil a shortcut.
  // On a Mac ⌘ carries them, and Control spoils them.
  it.each([
    { keys: { ...plain, ctrlKey: true, key: "k" }, id: "search", mac: null },
    { keys: { ...plain, ctrlKey: true, key: "K" }, id: "search", mac: null },
    { keys: { ...plain, ctrlKey: true, key: "Z" }, id: "undo", mac: null },
    { keys: { ...plain, ctrlKey: true, key: "," }, id: "settings", mac: null },
    { keys: { ...plain, ctrlKey: true, key: "/" }, id: "help", mac: null },
    { keys: { ...plain, ctrlKey: true, key: "4" }, id: "history", mac: null },
    { keys: { ...plain, key: "k" }, id: null, mac: null },
    { keys: { ...plain, metaKey: true, key: "k" }, id: null, mac: "search" },
    { keys: { ...plain, metaKey: true, key: "Z" }, id: null, mac: "undo" },
    { keys: { ...plain, ctrlKey: true, altKey: true, key: "k" }, id: null, mac: null },
    { keys: { ...plain, metaKey: true, altKey: true, key: "k" }, id: null, mac: null },
    { keys: { ...plain, ctrlKey: true, metaKey: true, key: "k" }, id: null, mac: null },
    { keys: { ...plain, ctrlKey: true, key: "x" }, id: null, mac: null },
    { keys: { ...plain, ctrlKey: true, key: "Control" }, id: null, mac: null },
  ])("$keys gives $id here and $mac on a Mac", ({ keys, id, mac }) => {
    expect(shortcutForEvent(keys)).toBe(id);
    expect(shortcutForEvent(keys, "other")).toBe(id);
    expect(shortcutForEvent(keys, "mac")).toBe(mac);
  });
});

describe("isTextField", () => {
  it.each([
    ["<input>", true],
    ['<input type="date">', true],
    ['<input type="password">', true],
    ["<textarea></textarea>", true],
    ['<input type="checkbox">', false],
    ['<input type="radio">', false],
    ['<input type="file">', false],
    ['<input type="range">', false],
    ["<select></select>", false],
    ["<button></button>", false],
    ["<div></div>", false],
  ])("%s takes text: %s", (html, expected) => {
    const holder = document.createElement("div");
    holder.innerHTML = html;
    document.body.appendChild(holder);
    expect(isTextField(holder.firstElementChild)).toBe(expected);
    holder.remove();
  });

  it("is false without an element", () => {
    expect(isTextField(null)).toBe(false);
    expect(isTextField(window)).toBe(false);
  });
});

describe("caps and tooltips", () => {
  it("gives the caps of a known shortcut and none for an unknown one", () => {
    expect(shortcutCaps("settings")).toEqual(["Strg", ","]);
    expect(shortcutCaps("nothing")).toEqual([]);
  });

  it("writes the tooltip as label and caps", () => {
    expect(shortcutTooltip("Kontakte", "contacts")).toBe("Kontakte (Strg 1)");
  });
});

describe("the key of the platform", () => {
  it.each([
    {
      name: "this web view on Linux",
      view: { userAgent: "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/60.5 Safari/605.1.15", platform: "Linux x86_64" },
      platform: "other",
    },
    {
      name: "a web view on macOS",
      view: { userAgent: "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)", platform: "MacIntel" },
      platform: "mac",
    },
    {
      name: "a user agent that names a Mac on Linux",
      view: { userAgent: "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15) AppleWebKit/605.1.15 (KHTML, like Gecko)", platform: "Linux x86_64" },
      platform: "other",
    },
    { name: "no platform, a Mac's user agent", view: { userAgent: "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", platform: "" }, platform: "mac" },
    { name: "nothing known", view: {}, platform: "other" },
  ])("$name: $platform", ({ view, platform }) => {
    expect(keyPlatformOf(view)).toBe(platform);
  });

  it.each([
    { platform: "other", caps: ["Strg", "K"], where: "Strg ist die Steuerungstaste unten links." },
    { platform: "mac", caps: ["⌘", "K"], where: "⌘ ist die Befehlstaste links neben der Leertaste." },
  ] as const)("$platform: the caps name $caps.0 and the dialog says where it is", ({ platform, caps, where }) => {
    const table = shortcutTableFor(platform);
    expect(table[0].caps).toEqual(caps);
    expect(table.map((entry) => entry.caps[0]).every((cap) => cap === caps[0])).toBe(true);
    expect(table.map((entry) => entry.caps[1])).toEqual(["K", "N", "1", "2", "3", "4", ",", "Z", "/"]);
    expect(commandKeys[platform].where).toBe(where);
  });
});
