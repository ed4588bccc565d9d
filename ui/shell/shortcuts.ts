export type ShortcutId = "search" | "new" | "contacts" | "groups" | "events" | "history" | "settings" | "undo" | "help";

export interface ShortcutEntry {
  id: ShortcutId;
  caps: readonly [string, string];
  /** The lower-case `key` of the key event. */
  key: string;
  label: string;
}

export const shortcutTable: readonly ShortcutEntry[] = [
  { id: "search", caps: ["⌘", "K"], key: "k", label: "Kontakte durchsuchen" },
  { id: "new", caps: ["⌘", "N"], key: "n", label: "Neu anlegen (je nach Seite)" },
  { id: "contacts", caps: ["⌘", "1"], key: "1", label: "Zu den Kontakten" },
  { id: "groups", caps: ["⌘", "2"], key: "2", label: "Zu den Gruppen" },
  { id: "events", caps: ["⌘", "3"], key: "3", label: "Zu den Events" },
  { id: "history", caps: ["⌘", "4"], key: "4", label: "Zum Verlauf" },
  { id: "settings", caps: ["⌘", ","], key: ",", label: "Einstellungen öffnen" },
  { id: "undo", caps: ["⌘", "Z"], key: "z", label: "Letzte Änderung zurücknehmen" },
  { id: "help", caps: ["⌘", "/"], key: "/", label: "Diese Übersicht zeigen" },
];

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

/** The tooltip of an element that has a shortcut: "Kontakte (⌘ 1)". */
export function shortcutTooltip(label: string, id: string): string {
  return `${label} (${shortcutCaps(id).join(" ")})`;
}

type ModifierState = Pick<KeyboardEvent, "metaKey" | "ctrlKey" | "altKey">;

/** The desktop keeps the Super key for itself, so on Linux Ctrl plays the
 * part of ⌘. Super then takes the place of the Control key that a ⌘ shortcut
 * must not carry; Alt stays excluded as Option is. The shown caps keep ⌘. */
function commandHeldAlone(event: ModifierState): boolean {
  return event.ctrlKey && !event.metaKey && !event.altKey;
}

/** The shortcut a key press asks for, or null. Shift is not looked at. */
export function shortcutForEvent(event: Pick<KeyboardEvent, "key" | "metaKey" | "ctrlKey" | "altKey">): ShortcutId | null {
  if (!commandHeldAlone(event) || typeof event.key !== "string") return null;
  const key = event.key.toLowerCase();
  return shortcutTable.find((entry) => entry.key === key)?.id ?? null;
}

export function isTextField(element: EventTarget | Element | null | undefined): boolean {
  if (!(element instanceof Element)) return false;
  if (element.tagName === "INPUT" || element.tagName === "TEXTAREA" || element.tagName === "SELECT") return true;
  return element instanceof HTMLElement && element.isContentEditable === true;
}
