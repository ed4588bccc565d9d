import { commandKeys, hostKeyPlatform, type KeyPlatform } from "./keyPlatform";

export type ShortcutId = "search" | "new" | "contacts" | "groups" | "events" | "history" | "settings" | "undo" | "help";

export interface ShortcutEntry {
  id: ShortcutId;
  /** The shortcuts' key, then the key pressed with it. */
  caps: readonly [string, string];
  /** The lower-case `key` of the key event. */
  key: string;
  label: string;
}

const shortcutRows: readonly (Omit<ShortcutEntry, "caps"> & { cap: string })[] = [
  { id: "search", cap: "K", key: "k", label: "Kontakte durchsuchen" },
  { id: "new", cap: "N", key: "n", label: "Neu anlegen (je nach Seite)" },
  { id: "contacts", cap: "1", key: "1", label: "Zu den Kontakten" },
  { id: "groups", cap: "2", key: "2", label: "Zu den Gruppen" },
  { id: "events", cap: "3", key: "3", label: "Zu den Events" },
  { id: "history", cap: "4", key: "4", label: "Zum Verlauf" },
  { id: "settings", cap: ",", key: ",", label: "Einstellungen öffnen" },
  { id: "undo", cap: "Z", key: "z", label: "Letzte Änderung zurücknehmen" },
  { id: "help", cap: "/", key: "/", label: "Diese Übersicht zeigen" },
];

/** The shortcuts in display order, with the caps of the platform's key. */
export function shortcutTableFor(platform: KeyPlatform): readonly ShortcutEntry[] {
  return shortcutRows.map(({ cap, ...row }) => ({ ...row, caps: [commandKeys[platform].cap, cap] }));
}

export const shortcutTable: readonly ShortcutEntry[] = shortcutTableFor(hostKeyPlatform);

export const shortcutsById: ReadonlyMap<ShortcutId, ShortcutEntry> = new Map(shortcutTable.map((entry) => [entry.id, entry]));

export const shortcutRoutes: ReadonlyMap<ShortcutId, string> = new Map([
  ["contacts", "/contacts"],
  ["groups", "/groups"],
  ["events", "/events"],
  ["history", "/history"],
  ["settings", "/settings"],
]);

const noCaps: readonly string[] = [];

export function shortcutCaps(id: string): readonly string[] {
  return shortcutsById.get(id as ShortcutId)?.caps ?? noCaps;
}

/** The tooltip of an element that has a shortcut: "Kontakte (Strg 1)". */
export function shortcutTooltip(label: string, id: string): string {
  return `${label} (${shortcutCaps(id).join(" ")})`;
}

type ModifierState = Pick<KeyboardEvent, "metaKey" | "ctrlKey" | "altKey">;

/** The platform's shortcut key held without the other two: ⌘ on a Mac; Ctrl
 * elsewhere, where Super then takes the place of the Control key that a ⌘
 * shortcut must not carry. Alt stays excluded as Option is. */
function commandHeldAlone(event: ModifierState, platform: KeyPlatform): boolean {
  return platform === "mac"
    ? event.metaKey && !event.ctrlKey && !event.altKey
    : event.ctrlKey && !event.metaKey && !event.altKey;
}

/** The shortcut a key press asks for, or null. Shift is not looked at. */
export function shortcutForEvent(
  event: Pick<KeyboardEvent, "key" | "metaKey" | "ctrlKey" | "altKey">,
  platform: KeyPlatform = hostKeyPlatform,
): ShortcutId | null {
  if (!commandHeldAlone(event, platform) || typeof event.key !== "string") return null;
  const key = event.key.toLowerCase();
  return shortcutTable.find((entry) => entry.key === key)?.id ?? null;
}

/** Input types whose field takes no typed text: Ctrl/⌘Z has nothing of
 * theirs to take back. */
const untypedInputs: ReadonlySet<string> = new Set(["checkbox", "radio", "button", "submit", "reset", "image", "file", "range", "color", "hidden"]);

/** Whether the element is a field that takes typed text (and so has a text
 * undo of its own): a text area, a content-editable element or an input of
 * a typed kind. A tick box, radio, button, file field or choice list is no
 * text field. */
export function isTextField(element: EventTarget | Element | null | undefined): boolean {
  if (!(element instanceof Element)) return false;
  if (element instanceof HTMLInputElement) return !untypedInputs.has(element.type);
  if (element.tagName === "TEXTAREA") return true;
  return element instanceof HTMLElement && element.isContentEditable === true;
}
