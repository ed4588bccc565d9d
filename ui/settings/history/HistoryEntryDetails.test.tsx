// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, render, screen } from "@testing-library/react";
import type { HistoryChange, HistoryEntry } from "../../history";
import { contact, group } from "../../model/testing/records";
import { HistoryEntryDetails } from "./HistoryEntryDetails";

afterEach(cleanup);

const anna = contact("anna", { firstName: "Anna", lastName: "Berg", email: "a@x.de", phone: "1" });

function entry(changes: HistoryChange[], fields: Partial<HistoryEntry> = {}): HistoryEntry {
  return { id: "e", at: "2026-12-14T08:05:00.000Z", label: "Eintrag", changes, ...fields };
}

const items = () => screen.getAllByRole("listitem").map((item) => item.textContent);

describe("HistoryEntryDetails", () => {
  it("names each record with what happened and which fields changed", () => {
    const changes: HistoryChange[] = [
      { kind: "contact", id: "anna", before: anna, after: { ...anna, email: "b@x.de", phone: "2", updatedAt: "2026-12-14T08:05:00.000Z" } },
      // Only the stamp moved: no field list.
      { kind: "contact", id: "anna", before: anna, after: { ...anna, updatedAt: "2026-12-14T08:05:00.000Z" } },
      { kind: "group", id: "g1", before: null, after: group("g1", "Chor", ["anna"]) },
      { kind: "group", id: "g2", before: group("g2", "Verein"), after: null },
    ];
    render(<HistoryEntryDetails entry={entry(changes)} />);
    expect(items()).toEqual(["Anna Berg geändert — E-Mail, Telefon", "Anna Berg geändert", "Chor angelegt", "Verein gelöscht"]);
    expect(screen.getByText("Chor").tagName).toBe("STRONG");
  });

  it.each([
    [8, null],
    [9, "… und 1 weiterer Datensatz"],
    [13, "… und 5 weitere Datensätze"],
  ])("of %i changes lists at most 8", (count, more) => {
    const changes: HistoryChange[] = Array.from({ length: count }, (_, i) => ({
      kind: "contact",
      id: `c${i}`,
      before: null,
      after: contact(`c${i}`, { firstName: `Person ${i}` }),
    }));
    render(<HistoryEntryDetails entry={entry(changes)} />);
    const shown = items();
    expect(shown.slice(0, 8)).toEqual(Array.from({ length: 8 }, (_, i) => `Person ${i} angelegt`));
    expect(shown.length).toBe(more === null ? 8 : 9);
    if (more !== null) expect(shown[8]).toBe(more);
  });

  it("points a shrunk entry to the daily backups", () => {
    render(<HistoryEntryDetails entry={entry([], { summary: { contacts: 3, groups: 1, events: 0 } })} />);
    expect(screen.queryAllByRole("listitem")).toEqual([]);
    expect(
      screen.getByText(
        "Zu groß zum Aufbewahren — diese Änderung steht nur als Notiz hier. Zum Zurückholen gibt es die täglichen Sicherungen.",
      ),
    ).toBeTruthy();
  });
});
