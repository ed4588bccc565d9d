// Lists from programs beside the address books: a professional network's
// connections with note lines above the header, sheets saved as text by an
// office suite with their title line, a Mac's CSV, a mail program's address
// book in English and German, a web mail's export and member lists of clubs
// and parties. Each person arrives with every e-mail address, number,
// address and birthday of the row, in its field or in the notes.
import { describe, expect, it } from "vitest";
import type { ContactFields } from "../../store/types";
import { readImportFile } from "./importFile";
import { importResults } from "./report";
import { importFile, macRomanBytes, utf16Bytes, windows1252Bytes } from "./testing/fixtures";
import type { ImportFile } from "./types";

const person = (fields: Omit<ContactFields, "archived">): ContactFields => ({ ...fields, archived: false });

async function imported(file: ImportFile) {
  const result = await readImportFile(file);
  expect(result.kind).toBe("csv");
  return importResults([result], new Set());
}

const contactsOf = (read: Awaited<ReturnType<typeof imported>>) => read.contacts.map((draft) => draft.contact);
const lineStarting = (lines: readonly string[], start: string) => lines.find((line) => line.startsWith(start));

describe("lines above the header", () => {
  const memberSheet = [
    ["Mitgliederliste Chor Harmonie, Stand 1. März 2025", "", "", ""],
    ["", "", "", ""],
    ["Vorname", "Nachname", "E-Mail", "Stimme"],
    ["Jürgen", "Weiß", "juergen@example.de", "Bass"],
    ["Änne", "Öztürk", "", "Alt"],
  ];
  const expected = [
    person({ firstName: "Jürgen", lastName: "Weiß", email: "juergen@example.de" }),
    person({ firstName: "Änne", lastName: "Öztürk" }),
  ];

  it.each<[string, ImportFile]>([
    ["saved as CSV (semicolons, Windows-1252)", importFile("chor.csv", windows1252Bytes(memberSheet.map((row) => row.join(";")).join("\r\n") + "\r\n"))],
    ["saved as Unicode text (tabs, UTF-16)", importFile("chor.txt", utf16Bytes(memberSheet.map((row) => row.join("\t")).join("\r\n") + "\r\n", "le"))],
  ])("a sheet with its title line %s imports like the sheet", async (_, file) => {
    const read = await imported(file);
    expect(contactsOf(read)).toEqual(expected);
    expect(read.lines[0]).toBe("2 Kontakte gelesen (2 Zeilen).");
    expect(read.problems).toEqual([]);
  });

  it("passes over the note lines of a connections export", async () => {
    const text = [
      "Notes:",
      '"When exporting your connection data, you may notice that some of the email addresses are missing. You will only see email addresses for connections who have allowed their connections to see or download their email address using this setting https://www.example.com/psettings/privacy/email. You can learn more about this here: https://www.example.com/help/answer/261"',
      "",
      "First Name,Last Name,URL,Email Address,Company,Position,Connected On",
      "Anna,Berger,https://www.example.com/in/anna-berger,anna@berger.example,Berger & Co,Head of Sales,12 Mar 2024",
      "Tom,Hill,https://www.example.com/in/tom-hill,,\"Hill, Hill & Partner\",Consultant,03 Jan 2023",
      "",
    ].join("\n");
    const read = await imported(importFile("Connections.csv", text, "text/csv"));
    expect(contactsOf(read)).toEqual([
      person({ firstName: "Anna", lastName: "Berger", email: "anna@berger.example", company: "Berger & Co" }),
      person({ firstName: "Tom", lastName: "Hill", company: "Hill, Hill & Partner" }),
    ]);
    expect(read.problems).toEqual([]);
  });

  it("counts the lines above the header in the line numbers of its problems", async () => {
    const read = await imported(importFile("liste.csv", "Adressliste\nVorname;Nachname;Telefon\nAnna;Berg;030 1\nBen;Kurz\n"));
    expect(contactsOf(read)).toHaveLength(2);
    expect(read.problems).toEqual(["Too few fields: expected 3 fields but parsed 2 (Zeile 4)"]);
  });
});

describe("a Mac's CSV", () => {
  it("reads Mac Roman text with carriage returns as its line ends", async () => {
    const text = "Vorname;Nachname;Straße;PLZ;Ort\rJürgen;Weiß;Bäumerstraße 3;50667;Köln\rÄnne;Bäumer;Öhrweg 1;04109;Leipzig\r";
    const read = await imported(importFile("liste.csv", macRomanBytes(text)));
    expect(contactsOf(read)).toEqual([
      person({ firstName: "Jürgen", lastName: "Weiß", street: "Bäumerstraße 3", zip: "50667", city: "Köln" }),
      person({ firstName: "Änne", lastName: "Bäumer", street: "Öhrweg 1", zip: "04109", city: "Leipzig" }),
    ]);
    expect(lineStarting(read.lines, "Zuordnung")).toContain("Straße ← „Straße“");
  });

  it("still reads Windows text with carriage returns and line feeds as Windows-1252", async () => {
    const read = await imported(importFile("liste.csv", windows1252Bytes("Vorname;Nachname\r\nJürgen;Weiß\r\n")));
    expect(contactsOf(read)).toEqual([person({ firstName: "Jürgen", lastName: "Weiß" })]);
  });
});
