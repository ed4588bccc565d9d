import { describe, expect, it } from "vitest";
import { mapColumns } from "./mapColumns";
import { rowsToDrafts } from "./rowsToDrafts";
import { numberKind } from "./rowNumbers";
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

describe("rowsToDrafts with several columns for a field", () => {
  /** Each row's contact without the name and archive flag it always has. */
  const fields = (table: string[][]) =>
    drafts(table).contacts.map(({ contact }) => {
      const { firstName: _firstName, lastName: _lastName, archived: _archived, ...rest } = contact;
      return rest;
    });

  it.each([
    [
      "the first filled phone column of each row gives the phone, the others go to the notes once",
      [
        ["Nachname", "Telefon privat", "Telefon geschäftlich", "Weiteres Telefon", "Notizen"],
        ["A", "0228 1", "0221 2", "", ""],
        ["B", "0228 1", "", "0228-1", "Kennt Anna"],
        ["C", "", "", "040 3", ""],
      ],
      [
        { phone: "0221 2", notes: "Weitere Telefonnummer: 0228 1" },
        { phone: "0228 1", notes: "Kennt Anna" },
        { phone: "040 3" },
      ],
    ],
    [
      "a cell of several values gives the first, the others and further columns go to the notes",
      [
        ["Nachname", "E-Mail", "E-Mail 2", "Handy", "Firma"],
        ["A", "a@example.org ::: b@example.org", "B@example.org", "0170 1 ::: 0170 2", "ACME ::: Kuhn & Co"],
        ["B", "", "c@example.org :::  ", "", ""],
      ],
      [
        {
          email: "a@example.org",
          mobile: "0170 1",
          company: "ACME",
          notes: "Weitere E-Mail: b@example.org\nWeitere Telefonnummer: 0170 2\nWeitere Firma: Kuhn & Co",
        },
        { email: "c@example.org" },
      ],
    ],
    [
      "an address comes whole from the first address with a street, postcode or city, never mixed",
      [
        ["Nachname", "Straße geschäftlich", "Ort geschäftlich", "Land geschäftlich", "Straße privat", "PLZ privat", "Ort privat"],
        ["A", "", "Köln", "DE", "Gartenweg 3", "53111", "Bonn"],
        ["B", "", "", "DE", "Gartenweg 3", "53111", ""],
        ["C", "", "", "DE", "", "", ""],
        ["D", "Hauptstr. 1", "Köln", "", "Hauptstr. 1", "", "köln"],
      ],
      [
        { city: "Köln", country: "DE", notes: "Weitere Adresse: Gartenweg 3, 53111 Bonn" },
        { street: "Gartenweg 3", zip: "53111" },
        { country: "DE" },
        { street: "Hauptstr. 1", city: "Köln" },
      ],
    ],
    [
      "a formatted address stands in for an empty street, its lines as one",
      [
        ["Nachname", "Address 1 - Formatted", "Address 1 - Street", "Address 1 - City", "Address 2 - Formatted"],
        ["A", "Hauptstr. 1\n50667 Köln", "Hauptstr. 1", "Köln", ""],
        ["B", " Seeweg 2 \r\n\n 14467 Potsdam ", "", "", ""],
        ["C", "", "", "", "Am Hang 3\nBonn ::: Talweg 4\nBonn"],
      ],
      [
        { street: "Hauptstr. 1", city: "Köln" },
        { street: "Seeweg 2, 14467 Potsdam" },
        { street: "Am Hang 3, Bonn", notes: "Weitere Adresse: Talweg 4, Bonn" },
      ],
    ],
    [
      "a number's label decides between mobile and phone; fax and pager numbers go to the notes with it",
      [
        ["Nachname", "Phone 1 - Label", "Phone 1 - Value", "Phone 2 - Type", "Phone 2 - Value"],
        ["A", "* Mobile", "0170 1", "Home", "030 2"],
        ["B", "Work Fax", "030 3", "", "030 4"],
        ["C", "Handy ::: Praxis", "0171 5 ::: 030 6", "Pager", "0160 7"],
        ["D", "", "030 8", "Mobil", ""],
      ],
      [
        { mobile: "0170 1", phone: "030 2" },
        { phone: "030 4", notes: "Weitere Telefonnummer: 030 3 (Work Fax)" },
        { mobile: "0171 5", phone: "030 6", notes: "Weitere Telefonnummer: 0160 7 (Pager)" },
        { phone: "030 8" },
      ],
    ],
    [
      "columns that merely mention an e-mail or a phone feed neither, whether the field's own column is empty or not",
      [
        ["Vorname", "Nachname", "E-Mail", "Newsletter per Mail", "Telefon", "Letztes Telefonat"],
        ["A", "B", "", "ja", "", "12.03.2024"],
        ["C", "D", "c@example.org", "ja", "030 1", "12.03.2024"],
      ],
      [{}, { email: "c@example.org", phone: "030 1" }],
    ],
    [
      "a further column's value without @ gives no e-mail address but is kept in the notes",
      [
        ["Nachname", "E-Mail", "E-Mail 2", "E-Mail 3"],
        ["A", "", "/o=Firma/cn=Recipients/cn=anna", "anna@example.org"],
        ["B", "", "bei Anna fragen", ""],
        ["C", "nur Post", "c@example.org", ""],
      ],
      [
        { email: "anna@example.org", notes: "Weitere E-Mail: /o=Firma/cn=Recipients/cn=anna" },
        { notes: "Weitere E-Mail: bei Anna fragen" },
        { email: "nur Post", notes: "Weitere E-Mail: c@example.org" },
      ],
    ],
  ])("%s", (_, table, expected) => {
    expect(fields(table)).toEqual(expected);
  });

  it.each([
    ["* Mobile", "mobile"],
    ["Work Mobile", "mobile"],
    ["Mobil", "mobile"],
    ["Handy", "mobile"],
    ["iPhone", "mobile"],
    ["Home", "phone"],
    ["Work", "phone"],
    ["Main", "phone"],
    ["Google Voice", "phone"],
    ["Praxis", "phone"],
    ["Home Fax", "notCalled"],
    ["Pager", "notCalled"],
    [" ", undefined],
  ])("label %j names a %s number", (label, kind) => {
    expect(numberKind(label)).toBe(kind);
  });

  it("lists a labelled number column under each field it fed, under its own field when it fed none, and not at all without a value", () => {
    const { mapped } = drafts([
      ["Nachname", "Phone 1 - Label", "Phone 1 - Value", "Phone 2 - Label", "Phone 2 - Value", "Phone 3 - Label", "Phone 3 - Value"],
      ["A", "Mobile", "0170 1", "Home", "030 2", "Mobile", ""],
      ["B", "Work", "030 3", "Mobile", "", "Work Fax", "030 9"],
      ["", "Mobile", "", "Mobile", "0170 4", "", ""],
      ["C", "Mobile", "", "", "", "", ""],
    ]);
    expect(mapped.filter(({ label }) => label === "Mobil" || label === "Telefon")).toEqual([
      { label: "Mobil", header: "Phone 1 - Value" },
      { label: "Telefon", header: "Phone 1 - Value" },
      { label: "Telefon", header: "Phone 2 - Value" },
      { label: "Telefon", header: "Phone 3 - Value" },
    ]);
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

  it("takes a row's e-mail address or number from any of the field's columns as the example", () => {
    const result = drafts([
      ["Vorname", "E-Mail", "E-Mail 2", "Phone 1 - Label", "Phone 1 - Value"],
      ["", "", "b@example.org", "", ""],
      ["", "", "", "Work Fax", "030 1"],
      ["", "", "", "Mobile", "0170 2"],
    ]);
    expect([result.unnamed, result.unnamedExamples, result.skipped]).toEqual([2, ["b@example.org", "0170 2"], 1]);
  });

  it("reads columns headed __proto__ and constructor like any other", () => {
    const result = drafts([["__proto__", "constructor", "Vorname"], ["a", "b", "Anna"]]);
    expect(result.contacts).toEqual([{ contact: { firstName: "Anna", lastName: "", archived: false }, groups: [] }]);
  });
});
