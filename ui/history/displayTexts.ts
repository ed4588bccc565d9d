// The German texts the history page shows for entries and changes. Records
// may come from the log file, so no field is trusted to be text.

import { sameRecord } from "./diff";
import type { ChangeKind, HistoryChange, HistoryEntry, HistoryRecord } from "./types";

export const kindWords: ReadonlyMap<ChangeKind, { singular: string; plural: string }> = new Map([
  ["contact", { singular: "Kontakt", plural: "Kontakte" }],
  ["group", { singular: "Gruppe", plural: "Gruppen" }],
  ["event", { singular: "Event", plural: "Events" }],
]);

export const fieldLabels: ReadonlyMap<string, string> = new Map([
  ["firstName", "Vorname"],
  ["lastName", "Nachname"],
  ["email", "E-Mail"],
  ["phone", "Telefon"],
  ["mobile", "Mobil"],
  ["company", "Firma"],
  ["street", "Straße"],
  ["city", "Ort"],
  ["zip", "PLZ"],
  ["country", "Land"],
  ["birthday", "Geburtstag"],
  ["notes", "Notiz"],
  ["avatarFile", "Foto"],
  ["avatarDataUrl", "Foto"],
  ["archived", "Archiv"],
  ["name", "Name"],
  ["description", "Beschreibung"],
  ["color", "Farbe"],
  ["contactIds", "Mitglieder"],
  ["eventDate", "Datum"],
  ["location", "Ort"],
  ["attendees", "Teilnehmer"],
]);

export type ChangeAction = "angelegt" | "geändert" | "gelöscht";

const actionOrder: readonly ChangeAction[] = ["angelegt", "geändert", "gelöscht"];
const kindOrder: readonly ChangeKind[] = ["contact", "group", "event"];

function ownField(record: object, field: string): unknown {
  return Object.hasOwn(record, field) ? (record as Record<string, unknown>)[field] : undefined;
}

function textField(record: object, field: string): string {
  const value = ownField(record, field);
  return typeof value === "string" ? value : "";
}

export function recordDisplayName(kind: ChangeKind, record: HistoryRecord): string {
  if (kind === "contact") {
    const name = `${textField(record, "firstName")} ${textField(record, "lastName")}`.trim();
    return name === "" ? "Kontakt ohne Namen" : name;
  }
  const name = textField(record, "name");
  return name === "" ? "Ohne Namen" : name;
}

/** The name that the change's own state gives the record. */
export function changeTitle(change: HistoryChange): string {
  const record = change.after ?? change.before;
  return record === null ? "Unbekannt" : recordDisplayName(change.kind, record);
}

export function changeAction(change: HistoryChange): ChangeAction {
  if (change.before === null) return "angelegt";
  if (change.after === null) return "gelöscht";
  return "geändert";
}

export function kindWord(kind: ChangeKind, count: number): string {
  const words = kindWords.get(kind)!;
  return count === 1 ? words.singular : words.plural;
}

/** "1 Kontakt angelegt · 2 Gruppen geändert"; for an entry kept only as
 * counts "1200 Kontakte · 3 Events betroffen". */
export function entrySummary(entry: HistoryEntry): string {
  const summary = entry.summary;
  if (summary !== undefined) {
    const counts: ReadonlyMap<ChangeKind, number> = new Map([
      ["contact", summary.contacts],
      ["group", summary.groups],
      ["event", summary.events],
    ]);
    const parts: string[] = [];
    for (const kind of kindOrder) {
      const count = counts.get(kind)!;
      if (count > 0) parts.push(`${count} ${kindWord(kind, count)}`);
    }
    return parts.length === 0 ? "Keine Angaben" : parts.join(" · ") + " betroffen";
  }

  const counts = new Map<string, number>();
  for (const change of entry.changes) {
    const key = `${change.kind} ${changeAction(change)}`;
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const parts: string[] = [];
  for (const kind of kindOrder) {
    for (const action of actionOrder) {
      const count = counts.get(`${kind} ${action}`) ?? 0;
      if (count > 0) parts.push(`${count} ${kindWord(kind, count)} ${action}`);
    }
  }
  return parts.join(" · ");
}

const unlabelledFields: ReadonlySet<string> = new Set(["id", "createdAt", "updatedAt"]);

/** The labels of the fields a modification changed, in the record's field
 * order (before's fields, then those only after has). A field missing on one
 * side equals one without a value on the other. */
export function changedFieldLabels(change: HistoryChange): string[] {
  const { before, after } = change;
  if (before === null || after === null) return [];
  const fields = Object.keys(before);
  for (const field of Object.keys(after)) if (!Object.hasOwn(before, field)) fields.push(field);
  const labels: string[] = [];
  for (const field of fields) {
    if (unlabelledFields.has(field)) continue;
    if (sameRecord(ownField(before, field), ownField(after, field))) continue;
    labels.push(fieldLabels.get(field) ?? field);
  }
  return labels;
}
