// The elements the tour points at. Pages mark them with a data-tour
// attribute; each must be there, with a size, on the route of every step
// that points at it.

import { dropZoneAttribute } from "../../shell/kit";

/** The sidebar items the tour visits, by their menu id. */
export const tourNavItems = ["contacts", "groups", "events", "history"] as const;

export const tourAnchors = [
  ...tourNavItems.map((id) => `nav-${id}` as const),
  "safety",
  "search",
  "new-contact",
  "bulk-select",
  "group-filter",
  "contacts-table",
  "contact-card",
  "group-members",
  "settings-csv",
  "settings-backup",
] as const;

export type TourAnchor = (typeof tourAnchors)[number];

/** The attribute that carries a contact's id on its row of the contact table. */
export const contactRowAttribute = "data-contact-id";

/** A value as a quoted CSS string. Ids come from the data file and may hold
 * any character; unescaped, a quote in one would break the selector and make
 * the look-up throw. Letters beyond the basic plane are written as escapes
 * too, which the test DOM's selector engine needs to match them. */
export function cssString(value: string): string {
  const escaped = value.replace(/["\\\u0000-\u001f\u007f]|[\u{10000}-\u{10ffff}]/gu, (char) =>
    char === '"' || char === "\\" ? `\\${char}` : `\\${char.codePointAt(0)!.toString(16)} `,
  );
  return `"${escaped}"`;
}

/** The selector of the element marked with the anchor. */
export function tourTarget(anchor: TourAnchor): string {
  return `[data-tour=${cssString(anchor)}]`;
}

/** The selector of the sidebar item "nav-" + id. */
export function navTarget(id: string): string {
  return `[data-tour=${cssString(`nav-${id}`)}]`;
}

/** The selector of the list import's drop zone inside its section. */
export function importDropZone(): string {
  return `${tourTarget("settings-csv")} [${dropZoneAttribute}]`;
}

/** The selector of the contact's row inside the contact table. */
export function contactRowTarget(contactId: string): string {
  return `${tourTarget("contacts-table")} [${contactRowAttribute}=${cssString(contactId)}]`;
}
