// The CSV exports of the two address books users bring most, each with one
// contact: every field comes from the column that holds its value.
import { describe, expect, it } from "vitest";
import { readImportFile } from "./importFile";
import { mapColumns } from "./mapColumns";
import { importResults } from "./report";
import { importFile, windows1252Bytes } from "./testing/fixtures";
import type { ImportFile } from "./types";

function csvLine(cells: readonly string[]): string {
  return cells.map((cell) => `"${cell.replaceAll('"', '""')}"`).join(",");
}

async function readExport(file: ImportFile) {
  const result = await readImportFile(file);
  expect(result.kind).toBe("csv");
  const headers = result.kind === "csv" ? [...result.rows[0].keys()] : [];
  return { mapping: [...mapColumns(headers)], ...importResults([result], new Set()) };
}

const googleColumns: readonly (readonly [string, string])[] = [
  ["First Name", "Jörg"],
  ["Middle Name", "Karl"],
  ["Last Name", "Müller"],
  ["Phonetic First Name", "Jörk"],
  ["Phonetic Middle Name", ""],
  ["Phonetic Last Name", "Müla"],
  ["Name Prefix", "Dr."],
  ["Name Suffix", "jun."],
  ["Nickname", "Jöggi"],
  ["File As", "Müller, Jörg"],
  ["Organization Name", "Müller GmbH"],
  ["Organization Title", "Geschäftsführer"],
  ["Organization Department", "Vertrieb"],
  ["Birthday", "1975-04-03"],
  ["Notes", "Kennt Anna vom Chor"],
  ["Photo", ""],
  ["Labels", "* myContacts ::: Freunde ::: * starred"],
  ["E-mail 1 - Label", "* Home"],
  ["E-mail 1 - Value", "joerg@example.de"],
  ["E-mail 2 - Label", "Work"],
  ["E-mail 2 - Value", "j.mueller@example.com"],
  ["Phone 1 - Label", "Mobile"],
  ["Phone 1 - Value", "+49 170 1234567"],
  ["Phone 2 - Label", "Home"],
  ["Phone 2 - Value", "0221 123456"],
  ["Address 1 - Label", "* Home"],
  ["Address 1 - Formatted", "Hauptstraße 5\n50667 Köln\nDE"],
  ["Address 1 - Street", "Hauptstraße 5"],
  ["Address 1 - City", "Köln"],
  ["Address 1 - PO Box", ""],
  ["Address 1 - Region", "NRW"],
  ["Address 1 - Postal Code", "50667"],
  ["Address 1 - Country", "DE"],
  ["Address 1 - Extended Address", ""],
];

// Outlook writes its German export in Windows-1252; the columns are its own.
const outlookColumns: readonly (readonly [string, string])[] = [
  ["Anrede", "Herr"],
  ["Vorname", "Jörg"],
  ["Weitere Vornamen", "Karl"],
  ["Nachname", "Müller"],
  ["Suffix", "jun."],
  ["Firma", "Müller GmbH"],
  ["Abteilung", "Vertrieb"],
  ["Position", "Geschäftsführer"],
  ["Straße geschäftlich", "Industriestraße 12"],
  ["Straße geschäftlich 2", "Halle 3"],
  ["Straße geschäftlich 3", ""],
  ["Ort geschäftlich", "Köln"],
  ["Region geschäftlich", "NRW"],
  ["Postleitzahl geschäftlich", "50667"],
  ["Land/Region geschäftlich", "Deutschland"],
  ["Straße privat", "Gartenweg 3"],
  ["Straße privat 2", ""],
  ["Straße privat 3", ""],
  ["Ort privat", "Bonn"],
  ["Bundesland/Kanton privat", "NRW"],
  ["Postleitzahl privat", "53111"],
  ["Land/Region privat", "Deutschland"],
  ["Weitere Straße", ""],
  ["Weiterer Ort", ""],
  ["Weitere Postleitzahl", ""],
  ["Weiteres Land/Region", ""],
  ["Telefon Assistent", "0221 999"],
  ["Fax geschäftlich", "0221 124"],
  ["Telefon geschäftlich", "0221 123"],
  ["Telefon geschäftlich 2", "0221 125"],
  ["Rückmeldung", ""],
  ["Autotelefon", ""],
  ["Telefon Firma", "0221 100"],
  ["Fax privat", ""],
  ["Telefon privat", "0228 456"],
  ["Telefon privat 2", ""],
  ["ISDN", ""],
  ["Mobiltelefon", "0170 1234567"],
  ["Weiteres Fax", ""],
  ["Weiteres Telefon", ""],
  ["Pager", ""],
  ["Haupttelefon", "0221 100"],
  ["Mobiltelefon 2", ""],
  ["Telefon für Hörbehinderte", ""],
  ["Telex", ""],
  ["Abrechnungsinformation", ""],
  ["Benutzer 1", ""],
  ["Benutzer 2", ""],
  ["Benutzer 3", ""],
  ["Benutzer 4", ""],
  ["Beruf", "Kaufmann"],
  ["Büro", "2.14"],
  ["E-Mail-Adresse", "joerg@example.de"],
  ["E-Mail-Typ", "SMTP"],
  ["E-Mail: Angezeigter Name", "Jörg Müller (joerg@example.de)"],
  ["E-Mail 2: Adresse", "j.mueller@example.com"],
  ["E-Mail 2: Typ", "SMTP"],
  ["E-Mail 2: Angezeigter Name", "Jörg Müller (j.mueller@example.com)"],
  ["E-Mail 3: Adresse", ""],
  ["E-Mail 3: Typ", ""],
  ["E-Mail 3: Angezeigter Name", ""],
  ["Geburtstag", "3.4.1975"],
  ["Geschlecht", "Männlich"],
  ["Hobby", "Chor"],
  ["Initialen", "J.M."],
  ["Internet-Frei/Gebucht", ""],
  ["Jahrestag", "0.0.00"],
  ["Kategorien", "Kunden;Freunde"],
  ["Kinder", ""],
  ["Konto", ""],
  ["Name des/der Vorgesetzten", "Petra Schmidt"],
  ["Notizen", "Kennt Anna vom Chor"],
  ["Organisations-Nr.", ""],
  ["Ort", "Gebäude B"],
  ["Partner", "Maria"],
  ["Postfach", ""],
  ["Priorität", "Normal"],
  ["Privat", "Aus"],
  ["Reisekilometer", ""],
  ["Sprache", ""],
  ["Stichwörter", ""],
  ["Vertraulichkeit", "Normal"],
  ["Verzeichnisserver", ""],
  ["Webseite", "https://example.de"],
];

const csvOf = (columns: readonly (readonly [string, string])[]) =>
  `${csvLine(columns.map(([header]) => header))}\r\n${csvLine(columns.map(([, value]) => value))}\r\n`;

describe("address book exports", () => {
  it("maps Google Contacts' export", async () => {
    const file = importFile("contacts.csv", new TextEncoder().encode("\uFEFF" + csvOf(googleColumns)), "text/csv");
    const { mapping, contacts } = await readExport(file);
    expect(mapping).toEqual([
      ["firstName", "First Name"],
      ["lastName", "Last Name"],
      ["birthday", "Birthday"],
      ["groups", "Labels"],
      ["notes", "Notes"],
      ["email", "E-mail 1 - Value"],
      ["phone", "Phone 1 - Value"],
      ["company", "Organization Name"],
      ["street", "Address 1 - Street"],
      ["zip", "Address 1 - Postal Code"],
      ["city", "Address 1 - City"],
      ["country", "Address 1 - Country"],
    ]);
    expect(contacts).toEqual([
      {
        contact: {
          firstName: "Jörg",
          lastName: "Müller",
          email: "joerg@example.de",
          phone: "+49 170 1234567",
          company: "Müller GmbH",
          street: "Hauptstraße 5",
          city: "Köln",
          zip: "50667",
          country: "DE",
          notes: "Kennt Anna vom Chor",
          birthday: "1975-04-03",
          archived: false,
        },
        groups: ["Freunde"],
        source: { label: "contacts.csv" },
      },
    ]);
  });

  it("maps Outlook's German export, with the business address and phone", async () => {
    const file = importFile("outlook.csv", windows1252Bytes(csvOf(outlookColumns)));
    const { mapping, contacts, lines } = await readExport(file);
    expect(mapping).toEqual([
      ["email", "E-Mail-Adresse"],
      ["mobile", "Mobiltelefon"],
      ["firstName", "Vorname"],
      ["lastName", "Nachname"],
      ["company", "Firma"],
      ["city", "Ort geschäftlich"],
      ["birthday", "Geburtstag"],
      ["groups", "Kategorien"],
      ["notes", "Notizen"],
      ["phone", "Telefon geschäftlich"],
      ["street", "Straße geschäftlich"],
      ["zip", "Postleitzahl geschäftlich"],
      ["country", "Land/Region geschäftlich"],
    ]);
    expect(contacts.map((draft) => [draft.contact, draft.groups])).toEqual([
      [
        {
          firstName: "Jörg",
          lastName: "Müller",
          email: "joerg@example.de",
          phone: "0221 123",
          mobile: "0170 1234567",
          company: "Müller GmbH",
          street: "Industriestraße 12",
          city: "Köln",
          zip: "50667",
          country: "Deutschland",
          notes: "Kennt Anna vom Chor",
          birthday: "1975-04-03",
          archived: false,
        },
        ["Kunden", "Freunde"],
      ],
    ]);
    expect(lines.find((line) => line.startsWith("Nicht übernommen"))).toMatch(/^Nicht übernommen: Anrede, Weitere Vornamen, .*, Ort, .*Webseite$/);
  });
});
