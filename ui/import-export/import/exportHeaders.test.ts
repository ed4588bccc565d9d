// The CSV exports of the address books users bring most, read as the
// settings page reads them: each person arrives with every address, number
// and e-mail address of the row, in the right field or in the notes.
import { describe, expect, it } from "vitest";
import type { ContactFields } from "../../model";
import { readImportFile } from "./importFile";
import { importResults } from "./report";
import { googleEarlierHeaders, googleHeaders, outlookEnglishHeaders, outlookGermanHeaders, outlookWebHeaders } from "./testing/exportColumns";
import { importFile, windows1252Bytes } from "./testing/fixtures";

type Cells = Readonly<Record<string, string>>;

function csvLine(cells: readonly string[]): string {
  return cells.map((cell) => `"${cell.replaceAll('"', '""')}"`).join(",");
}

/** An export with the given header row and one row; cells not given are
 * empty, as in a real export. The desktop mail program writes
 * Windows-1252, the web mail and Google UTF-8 with a byte-order mark. */
function exportFile(headers: readonly string[], cells: Cells) {
  for (const header of Object.keys(cells)) if (!headers.includes(header)) throw new Error(`no column ${header}`);
  const text = `${csvLine(headers)}\r\n${csvLine(headers.map((header) => cells[header] ?? ""))}\r\n`;
  return headers === googleHeaders || headers === googleEarlierHeaders || headers === outlookWebHeaders
    ? importFile("contacts.csv", new TextEncoder().encode("\uFEFF" + text), "text/csv")
    : importFile("outlook.csv", windows1252Bytes(text));
}

async function readExport(headers: readonly string[], cells: Cells) {
  const result = await readImportFile(exportFile(headers, cells));
  expect(result.kind).toBe("csv");
  return importResults([result], new Set());
}

interface ExportCase {
  name: string;
  headers: readonly string[];
  cells: Cells;
  contact: ContactFields;
  groups: string[];
}

const person = (fields: Omit<ContactFields, "archived">): ContactFields => ({ ...fields, archived: false });

describe("address book exports", () => {
  it.each<ExportCase>([
    {
      name: "Outlook (English): business phone and address first, the home ones and the second e-mail in the notes",
      headers: outlookEnglishHeaders,
      cells: {
        "First Name": "Anna", "Last Name": "Berger", Company: "Berger & Co",
        "Business Street": "12 High Street", "Business City": "Leeds", "Business Postal Code": "LS1 4AP", "Business Country/Region": "United Kingdom",
        "Business Address PO Box": "PO Box 12",
        "Home Street": "3 Mill Lane", "Home City": "York", "Home Postal Code": "YO1 7EP", "Home Country/Region": "United Kingdom",
        "Business Phone": "+44 113 496 0000", "Home Phone": "+44 1904 000000", "Mobile Phone": "+44 7700 900123", "Business Fax": "+44 113 496 0001",
        "E-mail Address": "anna@berger.example", "E-mail Type": "SMTP", "E-mail Display Name": "Anna Berger (anna@berger.example)",
        "E-mail 2 Address": "anna.berger@mail.example", "E-mail 2 Type": "SMTP",
        Birthday: "0/0/00", Anniversary: "0/0/00", Notes: "Met at the fair", Private: "False", Sensitivity: "Normal", Priority: "Normal",
      },
      contact: person({
        firstName: "Anna", lastName: "Berger", company: "Berger & Co",
        email: "anna@berger.example", phone: "+44 113 496 0000", mobile: "+44 7700 900123",
        street: "12 High Street", zip: "LS1 4AP", city: "Leeds", country: "United Kingdom",
        notes: "Met at the fair\n\nWeitere E-Mail: anna.berger@mail.example\nWeitere Telefonnummer: +44 1904 000000\nWeitere Adresse: 3 Mill Lane, YO1 7EP York, United Kingdom",
      }),
      groups: [],
    },
    {
      name: "Outlook (English): an empty primary phone and first e-mail leave the home phone and the second e-mail",
      headers: outlookEnglishHeaders,
      cells: {
        "First Name": "Tom", "Last Name": "Hill",
        "Home Street": "8 Park Road", "Home City": "Bath", "Home Postal Code": "BA1 1AA", "Home Country/Region": "United Kingdom",
        "Primary Phone": "", "Home Phone": "01225 000000", "E-mail 2 Address": "tom@hill.example", "E-mail 2 Type": "SMTP", Birthday: "0/0/00",
      },
      contact: person({
        firstName: "Tom", lastName: "Hill", email: "tom@hill.example", phone: "01225 000000",
        street: "8 Park Road", zip: "BA1 1AA", city: "Bath", country: "United Kingdom",
      }),
      groups: [],
    },
    {
      name: "Outlook (German): business address and phone, every other number and e-mail and the private address in the notes",
      headers: outlookGermanHeaders,
      cells: {
        Anrede: "Herr", Vorname: "Jörg", "Weitere Vornamen": "Karl", Nachname: "Müller", Suffix: "jun.", Firma: "Müller GmbH", Abteilung: "Vertrieb", Position: "Geschäftsführer",
        "Straße geschäftlich": "Industriestraße 12", "Straße geschäftlich 2": "Halle 3", "Ort geschäftlich": "Köln", "Region geschäftlich": "NRW",
        "Postleitzahl geschäftlich": "50667", "Land/Region geschäftlich": "Deutschland",
        "Straße privat": "Gartenweg 3", "Ort privat": "Bonn", "Bundesland/Kanton privat": "NRW", "Postleitzahl privat": "53111", "Land/Region privat": "Deutschland",
        "Telefon Assistent": "0221 999", "Fax geschäftlich": "0221 124", "Telefon geschäftlich": "0221 123", "Telefon geschäftlich 2": "0221 125",
        "Telefon Firma": "0221 100", "Telefon (privat)": "0228 456", Mobiltelefon: "0170 1234567", Haupttelefon: "0221 100",
        Beruf: "Kaufmann", Büro: "2.14", "E-Mail-Adresse": "joerg@example.de", "E-Mail-Typ": "SMTP", "E-Mail: Angezeigter Name": "Jörg Müller (joerg@example.de)",
        "E-Mail 2: Adresse": "j.mueller@example.com", "E-Mail 2: Typ": "SMTP", "E-Mail 2: Angezeigter Name": "Jörg Müller (j.mueller@example.com)",
        Geburtstag: "3.4.1975", Geschlecht: "Männlich", Hobby: "Chor", Initialen: "J.M.", Jahrestag: "0.0.00", Kategorien: "Kunden;Freunde",
        "Name des/der Vorgesetzten": "Petra Schmidt", Notizen: "Kennt Anna vom Chor", Ort: "Gebäude B", Partner: "Maria",
        Priorität: "Normal", Privat: "Aus", Vertraulichkeit: "Normal", Webseite: "https://example.de",
      },
      contact: person({
        firstName: "Jörg", lastName: "Müller", company: "Müller GmbH",
        email: "joerg@example.de", phone: "0221 123", mobile: "0170 1234567",
        street: "Industriestraße 12", zip: "50667", city: "Köln", country: "Deutschland", birthday: "1975-04-03",
        notes:
          "Kennt Anna vom Chor\n\nWeitere E-Mail: j.mueller@example.com\nWeitere Telefonnummer: 0228 456\nWeitere Telefonnummer: 0221 100\n" +
          "Weitere Telefonnummer: 0221 125\nWeitere Adresse: Gartenweg 3, 53111 Bonn, Deutschland\n" +
          // Another person's number and names, under their headers.
          "Telefon Assistent: 0221 999\nName des/der Vorgesetzten: Petra Schmidt\nPartner: Maria",
      }),
      groups: ["Kunden", "Freunde"],
    },
    {
      name: "Outlook (German): a private contact with the private address and phone only, no birthday from 0.0.00",
      headers: outlookGermanHeaders,
      cells: {
        Vorname: "Petra", Nachname: "Schulz", "Straße privat": "Lindenweg 7", "Ort privat": "Leipzig", "Postleitzahl privat": "04109",
        "Land/Region privat": "Deutschland", "Telefon (privat)": "0341 2345", "E-Mail-Adresse": "petra@example.de", "E-Mail-Typ": "SMTP",
        Geburtstag: "0.0.00", Jahrestag: "0.0.00", Priorität: "Normal", Privat: "Aus", Vertraulichkeit: "Normal",
      },
      contact: person({
        firstName: "Petra", lastName: "Schulz", email: "petra@example.de", phone: "0341 2345",
        street: "Lindenweg 7", zip: "04109", city: "Leipzig", country: "Deutschland",
      }),
      groups: [],
    },
    {
      name: "Outlook (German): the other address, the main number before the other one",
      headers: outlookGermanHeaders,
      cells: {
        Vorname: "Ute", Nachname: "Lang", "Weitere Straße": "Am Markt 1", "Weiterer Ort": "Halle", "Weitere Postleitzahl": "06108",
        "Weiteres/r Bundesland/Kanton": "Sachsen-Anhalt", "Weiteres/r Land/Region": "Deutschland", "Weiteres Telefon": "0345 1", Haupttelefon: "0345 2",
      },
      contact: person({
        firstName: "Ute", lastName: "Lang", phone: "0345 2", street: "Am Markt 1", zip: "06108", city: "Halle", country: "Deutschland",
        notes: "Weitere Telefonnummer: 0345 1",
      }),
      groups: [],
    },
    {
      name: "web mail: the chat handle is no street; business address and phone first, the home ones, the spouse and the assistant's number in the notes",
      headers: outlookWebHeaders,
      cells: {
        "First Name": "Sabine", "Last Name": "Krämer", Company: "Krämer Design", "Job Title": "Inhaberin",
        "E-mail Address": "sabine@kraemer-design.example", "E-mail 2 Address": "sabine.kraemer@mail.example",
        "Home Phone": "0761 202020", "Business Phone": "0761 101010", "Mobile Phone": "0171 3030303", "Assistant's Phone": "0761 101011",
        IMAddress: "sabine.k@chat.example", "Manager's Name": "Ute Brandt", Spouse: "Jonas",
        "Business Street": "Kaiser-Joseph-Straße 12", "Business City": "Freiburg", "Business Postal Code": "79098", "Business Country/Region": "Deutschland",
        "Home Street": "Wiesentalweg 3", "Home City": "Merzhausen", "Home Postal Code": "79249", "Home Country/Region": "Deutschland",
        "Web Page": "https://kraemer-design.example", Birthday: "6/24/1985", Notes: "Logo 2023",
      },
      contact: person({
        firstName: "Sabine", lastName: "Krämer", company: "Krämer Design",
        email: "sabine@kraemer-design.example", phone: "0761 101010", mobile: "0171 3030303",
        street: "Kaiser-Joseph-Straße 12", zip: "79098", city: "Freiburg", country: "Deutschland", birthday: "1985-06-24",
        notes:
          "Logo 2023\n\nWeitere E-Mail: sabine.kraemer@mail.example\nWeitere Telefonnummer: 0761 202020\n" +
          "Weitere Adresse: Wiesentalweg 3, 79249 Merzhausen, Deutschland\nManager's Name: Ute Brandt\nAssistant's Phone: 0761 101011\nSpouse: Jonas",
      }),
      groups: [],
    },
    {
      name: "web mail: a private contact with her home address, a chat handle and no business columns",
      headers: outlookWebHeaders,
      cells: {
        "First Name": "Lotte", "Last Name": "Brand", "Home Phone": "030 4455667", IMAddress: "lotte@chat.example",
        "Home Street": "Kastanienallee 9", "Home City": "Berlin", "Home Postal Code": "10435",
      },
      contact: person({ firstName: "Lotte", lastName: "Brand", phone: "030 4455667", street: "Kastanienallee 9", zip: "10435", city: "Berlin" }),
      groups: [],
    },
    {
      name: "Google: labels decide mobile and phone, a cell of two e-mail addresses, a fax in the notes",
      headers: googleHeaders,
      cells: {
        "First Name": "Jörg", "Middle Name": "Karl", "Last Name": "Müller", "Phonetic First Name": "Jörk", "Name Prefix": "Dr.", Nickname: "Jöggi",
        "File As": "Müller, Jörg", "Organization Name": "Müller GmbH", "Organization Title": "Geschäftsführer", Birthday: "1975-04-03",
        Notes: "Kennt Anna vom Chor", Labels: "* myContacts ::: Freunde ::: * starred",
        "E-mail 1 - Label": "* Home", "E-mail 1 - Value": "joerg@example.de ::: jm@example.org", "E-mail 2 - Label": "Work", "E-mail 2 - Value": "j.mueller@example.com",
        "Phone 1 - Label": "Home", "Phone 1 - Value": "0221 123456", "Phone 2 - Label": "* Mobile", "Phone 2 - Value": "+49 170 1234567",
        "Phone 3 - Label": "Work Fax", "Phone 3 - Value": "0221 124",
        "Address 1 - Label": "Home", "Address 1 - Formatted": "Hauptstraße 5\n50667 Köln\nDE", "Address 1 - Street": "Hauptstraße 5",
        "Address 1 - City": "Köln", "Address 1 - Region": "NRW", "Address 1 - Postal Code": "50667", "Address 1 - Country": "DE",
      },
      contact: person({
        firstName: "Jörg", lastName: "Müller", company: "Müller GmbH",
        email: "joerg@example.de", phone: "0221 123456", mobile: "+49 170 1234567",
        street: "Hauptstraße 5", zip: "50667", city: "Köln", country: "DE", birthday: "1975-04-03",
        notes: "Kennt Anna vom Chor\n\nWeitere E-Mail: jm@example.org\nWeitere E-Mail: j.mueller@example.com\nWeitere Telefonnummer: 0221 124 (Work Fax)",
      }),
      groups: ["Freunde"],
    },
    {
      name: "Google: the formatted address as the street, a German mobile label, two numbers in one cell, a second address",
      headers: googleHeaders,
      cells: {
        "First Name": "Lena", "Last Name": "Vogt",
        "Phone 1 - Label": "Handy", "Phone 1 - Value": "0171 111 ::: 0171 222", "Phone 2 - Label": "Work", "Phone 2 - Value": "030 333",
        "Address 1 - Label": "Work", "Address 1 - Formatted": "Friedrichstraße 10\n10117 Berlin\nDeutschland",
        "Address 2 - Label": "Home", "Address 2 - Street": "Seestraße 4", "Address 2 - City": "Potsdam", "Address 2 - Postal Code": "14467",
      },
      contact: person({
        firstName: "Lena", lastName: "Vogt", phone: "030 333", mobile: "0171 111", street: "Friedrichstraße 10, 10117 Berlin, Deutschland",
        notes: "Weitere Telefonnummer: 0171 222\nWeitere Adresse: Seestraße 4, 14467 Potsdam",
      }),
      groups: [],
    },
    {
      name: "Google (earlier form): types decide, an empty first e-mail, a pager, two companies in one cell",
      headers: googleEarlierHeaders,
      cells: {
        Name: "Karl Heinz Schmidt", "Given Name": "Karl Heinz", "Family Name": "Schmidt", "Given Name Yomi": "Karu", Location: "Raum 4",
        "E-mail 1 - Type": "* Home", "E-mail 2 - Type": "Work", "E-mail 2 - Value": "k.schmidt@example.de",
        "Phone 1 - Type": "Mobile", "Phone 1 - Value": "0172 5", "Phone 2 - Type": "Main", "Phone 2 - Value": "0511 6",
        "Phone 3 - Type": "Pager", "Phone 3 - Value": "0511 7",
        "Address 1 - Type": "Work", "Address 1 - Street": "Kröpcke 1", "Address 1 - City": "Hannover", "Address 1 - Postal Code": "30159",
        "Address 1 - Country": "Deutschland", "Organization 1 - Type": "Work", "Organization 1 - Name": "Schmidt KG ::: Chor e. V.",
        "Organization 1 - Job Description": "Einkauf",
      },
      contact: person({
        firstName: "Karl Heinz", lastName: "Schmidt", company: "Schmidt KG",
        email: "k.schmidt@example.de", phone: "0511 6", mobile: "0172 5",
        street: "Kröpcke 1", zip: "30159", city: "Hannover", country: "Deutschland",
        notes: "Weitere Telefonnummer: 0511 7 (Pager)\nWeitere Firma: Chor e. V.",
      }),
      groups: [],
    },
  ])("$name", async ({ headers, cells, contact, groups }) => {
    const { contacts } = await readExport(headers, cells);
    expect(contacts.map((draft) => [draft.contact, draft.groups])).toEqual([[contact, groups]]);
  });

  it("names no chat handle as the street of the web mail's contact, and lists it as not taken", async () => {
    const read = await readExport(outlookWebHeaders, {
      "First Name": "Sabine", "Last Name": "Krämer", "E-mail Address": "sabine@kraemer-design.example", IMAddress: "sabine.k@chat.example",
      "Business Street": "Kaiser-Joseph-Straße 12", "Business City": "Freiburg", "Home Street": "Wiesentalweg 3", "Home City": "Merzhausen",
      Spouse: "Jonas", "Web Page": "https://kraemer-design.example",
    });
    expect(read.lines.slice(1)).toEqual([
      // The spouse goes under the notes, whose column comes in the first pass.
      "Zuordnung: Vorname ← „First Name“, Nachname ← „Last Name“, Notizen ← „Spouse“, E-Mail ← „E-mail Address“, " +
        "Straße ← „Business Street“, „Home Street“, Ort ← „Business City“, „Home City“",
      "Nicht übernommen: IMAddress, Web Page",
    ]);
  });

  it("names each field's columns in the Zuordnung line, and leaves out only the columns not read", async () => {
    const google = await readExport(googleHeaders, {
      "First Name": "Lena", "Last Name": "Vogt", "Phone 1 - Label": "Mobile", "Phone 1 - Value": "0171 1",
      "Phone 2 - Label": "Home", "Phone 2 - Value": "030 2", "Phone 3 - Value": "030 3", Nickname: "Lele", Birthday: "1990-03-15",
      Labels: "Chor", Notes: "Alt", "E-mail 1 - Value": "lena@example.org", "E-mail 2 - Value": "vogt@example.org", "Organization Name": "Vogt AG",
      "Address 1 - Street": "Seestraße 4", "Address 1 - Formatted": "Seestraße 4\n14467 Potsdam", "Address 1 - City": "Potsdam",
      "Address 1 - Postal Code": "14467", "Address 1 - Region": "Brandenburg", "Address 2 - Street": "Am Markt 1", "Address 2 - City": "Halle",
      "Address 2 - Country": "Deutschland", "Website 1 - Value": "https://example.org",
    });
    expect(google.lines.slice(1)).toEqual([
      "Zuordnung: Vorname ← „First Name“, Nachname ← „Last Name“, Geburtstag ← „Birthday“, Gruppen ← „Labels“, Notizen ← „Notes“, " +
        "E-Mail ← „E-mail 1 - Value“, „E-mail 2 - Value“, Mobil ← „Phone 1 - Value“, Telefon ← „Phone 2 - Value“, „Phone 3 - Value“, " +
        "Firma ← „Organization Name“, Straße ← „Address 1 - Street“, „Address 1 - Formatted“, „Address 2 - Street“, " +
        "PLZ ← „Address 1 - Postal Code“, Ort ← „Address 1 - City“, „Address 2 - City“, Land ← „Address 2 - Country“",
      // Columns without a value in the row are named nowhere.
      "Nicht übernommen: Nickname, Address 1 - Region, Website 1 - Value",
    ]);

    const outlook = await readExport(outlookGermanHeaders, {
      Anrede: "Frau", Vorname: "Petra", Nachname: "Schulz", Firma: "Schulz KG", Abteilung: "Einkauf",
      "E-Mail-Adresse": "petra@example.de", "E-Mail-Typ": "SMTP", "E-Mail 2: Adresse": "schulz@example.com", Mobiltelefon: "0170 1",
      "Telefon Assistent": "0341 9", "Fax geschäftlich": "0341 8", "Telefon geschäftlich": "0341 1", "Telefon (privat)": "0341 2", Haupttelefon: "0341 3",
      "Straße geschäftlich": "Markt 1", "Ort geschäftlich": "Leipzig", "Postleitzahl geschäftlich": "04109",
      "Straße privat": "Lindenweg 7", "Ort privat": "Halle", "Land/Region privat": "Deutschland",
      Geburtstag: "3.4.1975", Jahrestag: "0.0.00", Kategorien: "Kunden", Notizen: "Kennt Anna", Ort: "Raum 2", Webseite: "https://example.de",
    });
    expect(outlook.lines.slice(1)).toEqual([
      "Zuordnung: E-Mail ← „E-Mail-Adresse“, „E-Mail 2: Adresse“, Mobil ← „Mobiltelefon“, Vorname ← „Vorname“, Nachname ← „Nachname“, " +
        "Firma ← „Firma“, Ort ← „Ort geschäftlich“, „Ort privat“, Geburtstag ← „Geburtstag“, Gruppen ← „Kategorien“, Notizen ← „Notizen“, „Telefon Assistent“, " +
        "Telefon ← „Telefon geschäftlich“, „Telefon (privat)“, „Haupttelefon“, Straße ← „Straße geschäftlich“, „Straße privat“, " +
        "PLZ ← „Postleitzahl geschäftlich“, Land ← „Land/Region privat“",
      "Nicht übernommen: Anrede, Abteilung, Fax geschäftlich, E-Mail-Typ, Jahrestag, Ort, Webseite",
    ]);
  });
});
