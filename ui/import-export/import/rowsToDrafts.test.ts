import { describe, expect, it } from "vitest";
import { mapColumns } from "./mapColumns";
import { rowsToDrafts } from "./rowsToDrafts";
import { records } from "./testing/fixtures";

function drafts(table: string[][]) {
  const rows = records(table);
  return rowsToDrafts(rows, mapColumns(table[0]));
}

const names = (table: string[][]) =>
  drafts(table).contacts.map(({ contact }) => [contact.firstName, contact.lastName]);

describe("rowsToDrafts names", () => {
  it("takes the last name from a whole name beside a first name", () => {
    expect(
      names([
        ["Vorname", "Name", "E-Mail"],
        ["Anna", "Meier", ""],
        ["Anna", "Anna Meier", ""],
        ["Anna", "Anna", ""],
        ["Karl Heinz", "Karl Heinz Müller", ""],
        ["josé", "Jose Meier", ""],
        ["", "Karl Heinz Müller", ""],
      ]),
    ).toEqual([
      ["Anna", "Meier"],
      ["Anna", "Meier"],
      ["Anna", ""],
      ["Karl Heinz", "Karl Heinz Müller"],
      ["josé", "Meier"],
      ["Karl Heinz", "Müller"],
    ]);
  });

  it("splits a lone whole name, and keeps separate name columns before it", () => {
    expect(names([["Name"], ["Karl Heinz Müller"], ["Müller"]])).toEqual([
      ["Karl Heinz", "Müller"],
      ["Müller", ""],
    ]);
    expect(names([["Nachname", "Name"], ["Meier", "Anna Meier"]])).toEqual([["", "Meier"]]);
  });
});

describe("rowsToDrafts fields", () => {
  it("reads every mapped field, trimmed, and leaves empty ones out", () => {
    const { contacts, mapped } = drafts([
      ["Vorname", "Nachname", "E-Mail", "Telefon", "Handy", "Firma", "Straße", "PLZ", "Ort", "Land", "Geburtstag", "Notizen", "Gruppen", "Archiviert"],
      [" Anna ", "Meier", "anna@example.org", "030 1", "0170 2", "ACME", "Hauptstr. 1", "10115", "Berlin", "DE", "15.3.1990", " Zeile eins ", "Chor; Vorstand, Chor|", "Ja"],
      ["Bert", "", "", "", "", "", "", "", "", "", "März 1990", "", "", "x"],
    ]);
    expect(contacts).toEqual([
      {
        contact: {
          firstName: "Anna",
          lastName: "Meier",
          email: "anna@example.org",
          phone: "030 1",
          mobile: "0170 2",
          company: "ACME",
          street: "Hauptstr. 1",
          zip: "10115",
          city: "Berlin",
          country: "DE",
          birthday: "1990-03-15",
          notes: "Zeile eins",
          archived: true,
        },
        groups: ["Chor", "Vorstand"],
      },
      { contact: { firstName: "Bert", lastName: "", archived: false }, groups: [] },
    ]);
    expect(mapped.slice(0, 3)).toEqual([
      { label: "E-Mail", header: "E-Mail" },
      { label: "Mobil", header: "Handy" },
      { label: "Telefon", header: "Telefon" },
    ]);
  });

  it("splits groups at ::: too and leaves out Google's own labels", () => {
    const [draft] = drafts([["Vorname", "Labels"], ["Anna", "* myContacts ::: Freunde ::: * starred; Chor|Freunde"]]).contacts;
    expect(draft.groups).toEqual(["Freunde", "Chor"]);
  });

  it.each([
    ["Ja", true],
    ["TRUE", true],
    ["1", true],
    ["ja", true],
    ["x", false],
    ["yes", false],
    ["", false],
  ])("archived cell %j → %s", (cell, archived) => {
    expect(drafts([["Vorname", "Archiviert"], ["Anna", cell]]).contacts[0].contact.archived).toBe(archived);
  });
});

describe("rowsToDrafts rows without a draft", () => {
  it("counts rows with content but no name as unnamed, with up to three examples", () => {
    const result = drafts([
      ["Vorname", "Firma", "E-Mail", "Telefon", "Handy", "Straße"],
      ["", "ACME", "info@acme.example", "", "", ""],
      ["", "", "x@example.org", "", "", ""],
      ["", "", "", "030 1", "", ""],
      ["", "", "", "", "0170 2", ""],
      ["", "", "", "", "", "Hauptstr. 1"],
      ["", "", "", "", "", ""],
      ["Anna", "", "", "", "", ""],
    ]);
    expect(result.contacts).toHaveLength(1);
    expect(result.unnamed).toBe(4);
    expect(result.unnamedExamples).toEqual(["ACME", "x@example.org", "030 1"]);
    expect(result.skipped).toBe(2);
  });

  it("reads columns headed __proto__ and constructor like any other", () => {
    const result = drafts([["__proto__", "constructor", "Vorname"], ["a", "b", "Anna"]]);
    expect(result.contacts).toEqual([{ contact: { firstName: "Anna", lastName: "", archived: false }, groups: [] }]);
  });
});
