// Lists from programs beside the address books: a professional network's
// connections with note lines above the header, sheets saved as text by an
// office suite with their title line, a Mac's CSV, a mail program's address
// book in English and German, a web mail's export and member lists of clubs
// and parties. Each person arrives with every e-mail address, number,
// address and birthday of the row, in its field or in the notes.
import { describe, expect, it } from "vitest";
import type { ContactFields } from "../../model";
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

function csvLine(cells: readonly string[], separator = ","): string {
  return cells.map((cell) => (/[",;\n]/.test(cell) ? `"${cell.replaceAll('"', '""')}"` : cell)).join(separator);
}

/** A CSV file of the header row and the rows, each row given as the cells
 * it fills; the others stay empty, as in a real export. */
function exportFile(name: string, headers: readonly string[], rows: readonly Readonly<Record<string, string>>[], separator = ","): ImportFile {
  for (const row of rows) for (const header of Object.keys(row)) if (!headers.includes(header)) throw new Error(`no column ${header}`);
  const lines = [headers, ...rows.map((row) => headers.map((header) => row[header] ?? ""))].map((cells) => csvLine(cells, separator));
  return importFile(name, lines.join("\r\n") + "\r\n", "text/csv");
}

// A mail program's address book; its export ends every line with a comma.
const mailEnglishHeaders = [
  "First Name", "Last Name", "Display Name", "Nickname", "Primary Email", "Secondary Email", "Screen Name",
  "Work Phone", "Home Phone", "Fax Number", "Pager Number", "Mobile Number",
  "Home Address", "Home Address 2", "Home City", "Home State", "Home ZipCode", "Home Country",
  "Work Address", "Work Address 2", "Work City", "Work State", "Work ZipCode", "Work Country",
  "Job Title", "Department", "Organization", "Web Page 1", "Web Page 2", "Birth Year", "Birth Month", "Birth Day",
  "Custom 1", "Custom 2", "Custom 3", "Custom 4", "Notes", "",
];
const mailGermanHeaders = [
  "Vorname", "Nachname", "Anzeigename", "Spitzname", "Primäre E-Mail-Adresse", "Sekundäre E-Mail-Adresse", "Messenger-Name",
  "Tel. dienstlich", "Tel. privat", "Fax-Nummer", "Pager-Nummer", "Mobil-Tel.-Nr.",
  "Privat: Adresse", "Privat: Adresse 2", "Privat: Ort", "Privat: Bundesland", "Privat: PLZ", "Privat: Land",
  "Dienstlich: Adresse", "Dienstlich: Adresse 2", "Dienstlich: Ort", "Dienstlich: Bundesland", "Dienstlich: PLZ", "Dienstlich: Land",
  "Arbeitstitel", "Abteilung", "Organisation", "Webseite 1", "Webseite 2", "Geburtsjahr", "Geburtsmonat", "Geburtstag",
  "Benutzerdef. 1", "Benutzerdef. 2", "Benutzerdef. 3", "Benutzerdef. 4", "Notizen", "",
];
// A web mail's export.
const webMailHeaders = [
  "First", "Middle", "Last", "Nickname", "Email", "Category", "Distribution Lists", "Messenger ID",
  "Home", "Work", "Pager", "Fax", "Mobile", "Other", "Yahoo Phone", "Primary", "Alternate Email 1", "Alternate Email 2",
  "Personal Website", "Business Website", "Title", "Company",
  "Work Address", "Work City", "Work State", "Work ZIP", "Work Country", "Home Address", "Home City", "Home State", "Home ZIP", "Home Country",
  "Birthday", "Anniversary", "Custom 1", "Custom 2", "Custom 3", "Custom 4", "Comments",
];

describe("a mail program's and a web mail's address books", () => {
  it("English: the work number and address first, the others and the second address in the notes, the birthday from its parts", async () => {
    const read = await imported(
      exportFile("abook.csv", mailEnglishHeaders, [
        {
          "First Name": "Anna", "Last Name": "Berger", "Display Name": "Anna Berger", Nickname: "Anni",
          "Primary Email": "anna@berger.example", "Secondary Email": "anna.private@mail.example",
          "Work Phone": "+44 113 496 0000", "Home Phone": "+44 1904 000000", "Fax Number": "+44 113 496 0001", "Mobile Number": "+44 7700 900123",
          "Home Address": "3 Mill Lane", "Home City": "York", "Home ZipCode": "YO1 7EP", "Home Country": "United Kingdom",
          "Work Address": "12 High Street", "Work City": "Leeds", "Work ZipCode": "LS1 4AP", "Work Country": "United Kingdom",
          "Job Title": "Head of Sales", Organization: "Berger & Co", "Birth Year": "1980", "Birth Month": "5", "Birth Day": "17", Notes: "Met at the fair",
        },
        { "First Name": "Tom", "Last Name": "Hill", "Home Phone": "01225 000000", "Birth Month": "12", "Birth Day": "24" },
      ]),
    );
    expect(contactsOf(read)).toEqual([
      person({
        firstName: "Anna", lastName: "Berger", company: "Berger & Co", email: "anna@berger.example",
        phone: "+44 113 496 0000", mobile: "+44 7700 900123", birthday: "1980-05-17",
        street: "12 High Street", zip: "LS1 4AP", city: "Leeds", country: "United Kingdom",
        notes: "Met at the fair\n\nWeitere E-Mail: anna.private@mail.example\nWeitere Telefonnummer: +44 1904 000000\nWeitere Adresse: 3 Mill Lane, YO1 7EP York, United Kingdom",
      }),
      person({ firstName: "Tom", lastName: "Hill", phone: "01225 000000", notes: "Geburtstag: 24.12." }),
    ]);
    expect(lineStarting(read.lines, "Zuordnung")).toContain("Geburtstag ← „Birth Year“, „Birth Month“, „Birth Day“");
  });

  it("German: numbers, second address and e-mail, and the birthday of three columns", async () => {
    const read = await imported(
      exportFile("adressbuch.csv", mailGermanHeaders, [
        {
          Vorname: "Jörg", Nachname: "Müller", Anzeigename: "Jörg Müller", "Primäre E-Mail-Adresse": "joerg@example.de",
          "Sekundäre E-Mail-Adresse": "j.mueller@example.com", "Tel. dienstlich": "0221 123", "Tel. privat": "0228 456",
          "Fax-Nummer": "0221 124", "Mobil-Tel.-Nr.": "0170 1234567",
          "Privat: Adresse": "Gartenweg 3", "Privat: Ort": "Bonn", "Privat: Bundesland": "NRW", "Privat: PLZ": "53111", "Privat: Land": "Deutschland",
          "Dienstlich: Adresse": "Industriestraße 12", "Dienstlich: Ort": "Köln", "Dienstlich: PLZ": "50667", "Dienstlich: Land": "Deutschland",
          Organisation: "Müller GmbH", Geburtsjahr: "1975", Geburtsmonat: "4", Geburtstag: "3", Notizen: "Kennt Anna vom Chor",
        },
        { Vorname: "Petra", Nachname: "Schulz", "Tel. privat": "0341 2345", "Privat: Adresse": "Lindenweg 7", "Privat: Ort": "Leipzig", "Privat: PLZ": "04109" },
        { Vorname: "Rita", Nachname: "Ost", Geburtstag: "24.12.1981" },
      ]),
    );
    expect(contactsOf(read)).toEqual([
      person({
        firstName: "Jörg", lastName: "Müller", company: "Müller GmbH", email: "joerg@example.de",
        phone: "0221 123", mobile: "0170 1234567", birthday: "1975-04-03",
        street: "Industriestraße 12", zip: "50667", city: "Köln", country: "Deutschland",
        notes: "Kennt Anna vom Chor\n\nWeitere E-Mail: j.mueller@example.com\nWeitere Telefonnummer: 0228 456\nWeitere Adresse: Gartenweg 3, 53111 Bonn, Deutschland",
      }),
      person({ firstName: "Petra", lastName: "Schulz", phone: "0341 2345", street: "Lindenweg 7", zip: "04109", city: "Leipzig" }),
      // A whole date where the day belongs.
      person({ firstName: "Rita", lastName: "Ost", birthday: "1981-12-24" }),
    ]);
    expect(read.lines.slice(1)).toEqual([
      "Zuordnung: Vorname ← „Vorname“, Nachname ← „Nachname“, Name ← „Anzeigename“, Firma ← „Organisation“, Notizen ← „Notizen“, " +
        "Mobil ← „Mobil-Tel.-Nr.“, Telefon ← „Tel. dienstlich“, „Tel. privat“, E-Mail ← „Primäre E-Mail-Adresse“, „Sekundäre E-Mail-Adresse“, " +
        "Straße ← „Dienstlich: Adresse“, „Privat: Adresse“, PLZ ← „Dienstlich: PLZ“, „Privat: PLZ“, Ort ← „Dienstlich: Ort“, „Privat: Ort“, " +
        "Land ← „Dienstlich: Land“, „Privat: Land“, Geburtstag ← „Geburtsjahr“, „Geburtsmonat“, „Geburtstag“",
      "Nicht übernommen: Fax-Nummer, Privat: Bundesland",
    ]);
  });

  it("a day column alone gives no birthday and stands in no line as mapped", async () => {
    const read = await imported(exportFile("liste.csv", ["Vorname", "Nachname", "Birth Day"], [{ Vorname: "Anna", Nachname: "Berg", "Birth Day": "17" }]));
    expect(contactsOf(read)).toEqual([person({ firstName: "Anna", lastName: "Berg" })]);
    expect(lineStarting(read.lines, "Zuordnung")).toBe("Zuordnung: Vorname ← „Vorname“, Nachname ← „Nachname“");
  });

  it("web mail: phone columns named by their kind, the comments as notes", async () => {
    const read = await imported(
      exportFile("contacts.csv", webMailHeaders, [
        {
          First: "Lena", Last: "Vogt", Email: "lena@vogt.example", Home: "030 111", Work: "030 222", Fax: "030 333", Mobile: "0171 444", Other: "030 555",
          "Alternate Email 1": "lena.alt@vogt.example", Company: "Vogt AG",
          "Work Address": "Friedrichstraße 10", "Work City": "Berlin", "Work ZIP": "10117", "Work Country": "Germany",
          "Home Address": "Seestraße 4", "Home City": "Potsdam", "Home ZIP": "14467", "Home Country": "Germany", Comments: "Kennt Tom",
        },
        { First: "Tom", Last: "Hill", Home: "0331 1" },
      ]),
    );
    expect(contactsOf(read)).toEqual([
      person({
        firstName: "Lena", lastName: "Vogt", email: "lena@vogt.example", phone: "030 222", mobile: "0171 444", company: "Vogt AG",
        street: "Friedrichstraße 10", zip: "10117", city: "Berlin", country: "Germany",
        notes: "Kennt Tom\n\nWeitere E-Mail: lena.alt@vogt.example\nWeitere Telefonnummer: 030 111\nWeitere Telefonnummer: 030 555\nWeitere Adresse: Seestraße 4, 14467 Potsdam, Germany",
      }),
      person({ firstName: "Tom", lastName: "Hill", phone: "0331 1" }),
    ]);
    expect(lineStarting(read.lines, "Nicht übernommen")).toBe("Nicht übernommen: Fax");
  });

  it("a column named Home or Work outside such an export stays a column of its own", async () => {
    const read = await imported(exportFile("liste.csv", ["Vorname", "Nachname", "Work"], [{ Vorname: "Anna", Nachname: "Berg", Work: "Chor" }]));
    expect(contactsOf(read)).toEqual([person({ firstName: "Anna", lastName: "Berg" })]);
  });
});

describe("member lists", () => {
  it("a party's list: the city from the postcode-and-city column, not from the local branch's number", async () => {
    const headers = ["Mitgliedsnummer", "Anrede", "Vorname", "Nachname", "Straße", "PLZ_Ort", "Ortsverband", "Ortsteil", "E-Mail", "TelefonVorwahl", "Telefonnummer"];
    const read = await imported(
      exportFile("mitglieder.csv", headers, [
        {
          Mitgliedsnummer: "4711", Anrede: "Frau", Vorname: "Jana", Nachname: "Krüger", Straße: "Elbchaussee 5", PLZ_Ort: "21999 Hamburg",
          Ortsverband: "12", Ortsteil: "Altona", "E-Mail": "jana@example.de", TelefonVorwahl: "040", Telefonnummer: "123456",
        },
        { Mitgliedsnummer: "4712", Vorname: "Ole", Nachname: "Sand", PLZ_Ort: "D-22111 Hamburg", Ortsverband: "7", Telefonnummer: "0170 98765" },
      ], ";"),
    );
    expect(contactsOf(read)).toEqual([
      person({ firstName: "Jana", lastName: "Krüger", email: "jana@example.de", phone: "040 123456", street: "Elbchaussee 5", zip: "21999", city: "Hamburg" }),
      person({ firstName: "Ole", lastName: "Sand", phone: "0170 98765", zip: "D-22111", city: "Hamburg" }),
    ]);
    expect(read.lines.slice(1)).toEqual([
      "Zuordnung: E-Mail ← „E-Mail“, Vorname ← „Vorname“, Nachname ← „Nachname“, Straße ← „Straße“, " +
        "Telefon ← „TelefonVorwahl“, „Telefonnummer“, PLZ ← „PLZ_Ort“, Ort ← „PLZ_Ort“",
      "Nicht übernommen: Mitgliedsnummer, Anrede, Ortsverband, Ortsteil",
    ]);
  });

  it("a club's list: the birthday of three columns, the area code beside the number", async () => {
    const headers = ["Nr.", "Name", "Vorname", "Geburtstag", "Geburtsmonat", "Geburtsjahr", "Straße", "PLZ", "Ort", "Vorwahl", "Telefon", "Handy"];
    const read = await imported(
      exportFile("verein.csv", headers, [
        { "Nr.": "1", Name: "Weiß", Vorname: "Jürgen", Geburtstag: "5", Geburtsmonat: "3", Geburtsjahr: "1961", Straße: "Am Anger 2", PLZ: "99084", Ort: "Erfurt", Vorwahl: "0361", Telefon: "55 66 77", Handy: "0151 1" },
        { "Nr.": "2", Name: "Lang", Vorname: "Ute", Geburtstag: "31", Geburtsmonat: "12", Geburtsjahr: "1970", Vorwahl: "0361", Telefon: "0361 22" },
      ], ";"),
    );
    expect(contactsOf(read)).toEqual([
      person({ firstName: "Jürgen", lastName: "Weiß", phone: "0361 55 66 77", mobile: "0151 1", street: "Am Anger 2", zip: "99084", city: "Erfurt", birthday: "1961-03-05" }),
      person({ firstName: "Ute", lastName: "Lang", phone: "0361 22", birthday: "1970-12-31" }),
    ]);
  });
});

describe("columns whose values cannot be the field's", () => {
  it.each<[string, readonly string[], Readonly<Record<string, string>>, Omit<ContactFields, "archived">, string]>([
    ["a city of digits only", ["Vorname", "Nachname", "Ort", "Stadt"], { Vorname: "Anna", Nachname: "Berg", Ort: "12", Stadt: "Kiel" }, { firstName: "Anna", lastName: "Berg", city: "Kiel" }, "Ort ← „Stadt“"],
    ["a name of digits only", ["Name", "Anzeigename"], { Name: "1001", Anzeigename: "Anna Berg" }, { firstName: "Anna", lastName: "Berg" }, "Name ← „Anzeigename“"],
    ["a phone that is a date", ["Vorname", "Nachname", "Telefon", "Rufnummer"], { Vorname: "Anna", Nachname: "Berg", Telefon: "12.03.2024", Rufnummer: "030 1" }, { firstName: "Anna", lastName: "Berg", phone: "030 1" }, "Telefon ← „Rufnummer“"],
    ["an e-mail without @", ["Vorname", "Nachname", "E-Mail", "Mail"], { Vorname: "Anna", Nachname: "Berg", "E-Mail": "ja", Mail: "anna@example.org" }, { firstName: "Anna", lastName: "Berg", email: "anna@example.org" }, "E-Mail ← „Mail“"],
  ])("%s gives way to the next column, and the report says so", async (_, headers, cells, fields, mapped) => {
    const read = await imported(exportFile("liste.csv", headers, [cells]));
    expect(contactsOf(read)).toEqual([person(fields)]);
    expect(lineStarting(read.lines, "Zuordnung")).toContain(mapped);
    expect(lineStarting(read.lines, "Nicht übernommen")).toBe(`Nicht übernommen: ${headers.find((header) => !mapped.includes(`„${header}“`) && !(header in fields) && !["Vorname", "Nachname"].includes(header))}`);
  });
});

// A CRM's contact export: the postal address under "Mailing …", the
// company as the account's name.
const crmHeaders = [
  "Contact ID", "Salutation", "First Name", "Last Name", "Title", "Account Name",
  "Mailing Street", "Mailing City", "Mailing State/Province", "Mailing Zip/Postal Code", "Mailing Country",
  "Phone", "Mobile", "Fax", "Email", "Birthdate", "Lead Source", "Description",
  "Other Street", "Other City", "Other State/Province", "Other Zip/Postal Code", "Other Country",
  "Home Phone", "Other Phone", "Assistant", "Asst. Phone", "Reports To", "Contact Owner", "Email Opt Out",
];

describe("a CRM's contact export", () => {
  it("takes the Mailing columns as the address and the account's name as the company", async () => {
    const read = await imported(
      exportFile("contacts.csv", crmHeaders, [
        {
          "Contact ID": "0035g00000AbCdE", Salutation: "Ms.", "First Name": "Sabine", "Last Name": "Vogel", Title: "Einkauf",
          "Account Name": "Vogel Maschinenbau AG", "Mailing Street": "Werkstraße 7", "Mailing City": "Ulm", "Mailing State/Province": "BW",
          "Mailing Zip/Postal Code": "89073", "Mailing Country": "Germany", Phone: "0731 55501", Mobile: "0160 5550123",
          Email: "s.vogel@vogel-maschinenbau.example", Birthdate: "1979-02-11", Description: "Messe 2024",
          "Other Street": "Donaustraße 2", "Other City": "Neu-Ulm", "Other Zip/Postal Code": "89231",
          Assistant: "Tim Reich", "Asst. Phone": "0731 55502", "Contact Owner": "Max Sales", "Email Opt Out": "0",
        },
        { "First Name": "Jonas", "Last Name": "Berg", "Account Name": "Berg & Söhne KG", "Mailing City": "Hamburg", Email: "jonas@berg-soehne.example" },
      ]),
    );
    expect(contactsOf(read)).toEqual([
      person({
        firstName: "Sabine", lastName: "Vogel", company: "Vogel Maschinenbau AG", email: "s.vogel@vogel-maschinenbau.example",
        phone: "0731 55501", mobile: "0160 5550123", street: "Werkstraße 7", zip: "89073", city: "Ulm", country: "Germany", birthday: "1979-02-11",
        notes: "Messe 2024\n\nWeitere Adresse: Donaustraße 2, 89231 Neu-Ulm\nAssistant: Tim Reich\nAsst. Phone: 0731 55502",
      }),
      person({ firstName: "Jonas", lastName: "Berg", company: "Berg & Söhne KG", email: "jonas@berg-soehne.example", city: "Hamburg" }),
    ]);
    expect(read.lines.slice(1)).toEqual([
      "Zuordnung: E-Mail ← „Email“, Mobil ← „Mobile“, Telefon ← „Phone“, Vorname ← „First Name“, Nachname ← „Last Name“, " +
        "Firma ← „Account Name“, Geburtstag ← „Birthdate“, Notizen ← „Description“, „Assistant“, „Asst. Phone“, " +
        "Straße ← „Mailing Street“, „Other Street“, PLZ ← „Mailing Zip/Postal Code“, „Other Zip/Postal Code“, " +
        "Ort ← „Mailing City“, „Other City“, Land ← „Mailing Country“",
      "Nicht übernommen: Contact ID, Salutation, Title, Mailing State/Province, Contact Owner, Email Opt Out",
    ]);
  });
});

// A club program's member list: its own field names, semicolons,
// Windows-1252, and the account holder's columns beside the member's.
const memberColumns = [
  "mitglied_nr", "mitglied_anrede", "mitglied_vorname", "mitglied_name", "mitglied_strasse", "mitglied_plz", "mitglied_ort",
  "mitglied_telefon", "mitglied_handy", "mitglied_email", "mitglied_geburtsdatum", "mitglied_eintritt", "mitglied_abteilung",
];
const holderColumns = [
  "mitglied_kontoinhaber_vorname", "mitglied_kontoinhaber_name", "mitglied_kontoinhaber_strasse", "mitglied_kontoinhaber_plz",
  "mitglied_kontoinhaber_ort", "mitglied_iban", "mitglied_bic",
];

function clubFile(headers: readonly string[], rows: readonly Readonly<Record<string, string>>[]): ImportFile {
  const lines = [headers, ...rows.map((row) => headers.map((header) => row[header] ?? ""))].map((cells) => csvLine(cells, ";"));
  return importFile("mitglieder.csv", windows1252Bytes(lines.join("\r\n") + "\r\n"));
}

describe("a club program's member list", () => {
  const child = {
    mitglied_nr: "118", mitglied_anrede: "Frau", mitglied_vorname: "Mia", mitglied_name: "Keller", mitglied_strasse: "Lindenweg 4",
    mitglied_plz: "79100", mitglied_ort: "Freiburg", mitglied_handy: "0176 4455667", mitglied_email: "mia.keller@example.de",
    mitglied_geburtsdatum: "14.05.2011", mitglied_eintritt: "01.09.2019", mitglied_abteilung: "Turnen",
    mitglied_kontoinhaber_vorname: "Thomas", mitglied_kontoinhaber_name: "Keller", mitglied_kontoinhaber_strasse: "Bahnhofstraße 9",
    mitglied_kontoinhaber_plz: "79098", mitglied_kontoinhaber_ort: "Freiburg", mitglied_iban: "DE02120300000000202051", mitglied_bic: "BYLADEM1001",
  };
  const ownAccount = {
    mitglied_nr: "119", mitglied_anrede: "Frau", mitglied_vorname: "Helga", mitglied_name: "Sommer", mitglied_strasse: "Am Bächle 1",
    mitglied_plz: "79098", mitglied_ort: "Freiburg", mitglied_telefon: "0761 123456", mitglied_email: "helga.sommer@example.de",
    mitglied_geburtsdatum: "03.11.1958", mitglied_eintritt: "01.01.1990", mitglied_abteilung: "Wandern",
    mitglied_iban: "DE02500105170137075030", mitglied_bic: "INGDDEFFXXX",
  };

  it.each([
    ["the account holder's columns after the member's", [...memberColumns, ...holderColumns]],
    ["the account holder's columns first", [...holderColumns, ...memberColumns]],
  ])("imports each member under her own name and address, the account holder in her notes (%s)", async (_, headers) => {
    const read = await imported(clubFile(headers, [child, ownAccount]));
    expect(contactsOf(read)).toEqual([
      person({
        firstName: "Mia", lastName: "Keller", email: "mia.keller@example.de", mobile: "0176 4455667",
        street: "Lindenweg 4", zip: "79100", city: "Freiburg", birthday: "2011-05-14",
        notes:
          "mitglied_kontoinhaber_vorname: Thomas\nmitglied_kontoinhaber_name: Keller\nmitglied_kontoinhaber_strasse: Bahnhofstraße 9\n" +
          "mitglied_kontoinhaber_plz: 79098\nmitglied_kontoinhaber_ort: Freiburg",
      }),
      person({
        firstName: "Helga", lastName: "Sommer", email: "helga.sommer@example.de", phone: "0761 123456",
        street: "Am Bächle 1", zip: "79098", city: "Freiburg", birthday: "1958-11-03",
      }),
    ]);
    expect(read.lines[0]).toBe("2 Kontakte gelesen (2 Zeilen).");
    const mapping = lineStarting(read.lines, "Zuordnung: ");
    expect(mapping).toContain("Vorname ← „mitglied_vorname“");
    expect(mapping).toContain("Name ← „mitglied_name“");
    expect(mapping).toContain("Straße ← „mitglied_strasse“, ");
    expect(mapping).toContain("Notizen ← „" + holderColumns.slice(0, 5).join("“, „") + "“");
    expect(mapping).not.toMatch(/(Vorname|Name|Straße|PLZ|Ort) ← „mitglied_kontoinhaber/);
    expect(lineStarting(read.lines, "Nicht übernommen")).toBe(
      "Nicht übernommen: " + headers.filter((header) => ["mitglied_nr", "mitglied_anrede", "mitglied_eintritt", "mitglied_abteilung", "mitglied_iban", "mitglied_bic"].includes(header)).join(", "),
    );
  });
});

describe("lists typed by hand or kept in a spreadsheet", () => {
  it.each<[string, readonly string[], Readonly<Record<string, string>>[], Omit<ContactFields, "archived">[], string[]]>([
    [
      "a landline under Festnetz, beside a mobile",
      ["Vorname", "Nachname", "Festnetz", "Handy"],
      [{ Vorname: "Anna", Nachname: "Berg", Festnetz: "030 1234567", Handy: "0170 7654321" }],
      [{ firstName: "Anna", lastName: "Berg", phone: "030 1234567", mobile: "0170 7654321" }],
      ["Zuordnung: Mobil ← „Handy“, Telefon ← „Festnetz“, Vorname ← „Vorname“, Nachname ← „Nachname“"],
    ],
    [
      "a landline as Telefon Festnetz and as Festnetznummer",
      ["Name", "Telefon Festnetz", "Mobilnummer", "Festnetznummer"],
      [{ Name: "Ben Kurz", "Telefon Festnetz": "089 111", Mobilnummer: "0151 222" }, { Name: "Lea Ost", Festnetznummer: "040 333" }],
      [{ firstName: "Ben", lastName: "Kurz", phone: "089 111", mobile: "0151 222" }, { firstName: "Lea", lastName: "Ost", phone: "040 333" }],
      ["Zuordnung: Name ← „Name“, Mobil ← „Mobilnummer“, Telefon ← „Telefon Festnetz“, „Festnetznummer“"],
    ],
    [
      "the house number in a column of its own, beside the street or headed Nr.",
      ["Vorname", "Nachname", "Straße", "Hausnummer", "PLZ", "Ort", "Straße privat", "Nr.", "Mitgliedsnr."],
      [
        { Vorname: "Anna", Nachname: "Berg", Straße: "Hauptstraße", Hausnummer: "5a", PLZ: "10115", Ort: "Berlin", "Mitgliedsnr.": "17" },
        { Vorname: "Ben", Nachname: "Kurz", Straße: "Am Markt 3", Hausnummer: "3", "Straße privat": "Seeweg", "Nr.": "12" },
      ],
      [
        { firstName: "Anna", lastName: "Berg", street: "Hauptstraße 5a", zip: "10115", city: "Berlin" },
        { firstName: "Ben", lastName: "Kurz", street: "Am Markt 3", notes: "Weitere Adresse: Seeweg 12" },
      ],
      ["Zuordnung: Vorname ← „Vorname“, Nachname ← „Nachname“, Straße ← „Straße“, „Hausnummer“, „Straße privat“, „Nr.“, PLZ ← „PLZ“, Ort ← „Ort“", "Nicht übernommen: Mitgliedsnr."],
    ],
    [
      "a phone's contacts saved as a table: the note, a birthday without a year, the web address left out",
      ["Full name", "First name", "Last name", "E-mail", "Mobile phone", "Home address", "Birthday", "Note", "URL"],
      [{ "Full name": "Anna Berg", "First name": "Anna", "Last name": "Berg", "Mobile phone": "0170 1", "Home address": "Hauptstraße 5", Birthday: "--06-24", Note: "Chor" }],
      [{ firstName: "Anna", lastName: "Berg", mobile: "0170 1", street: "Hauptstraße 5", notes: "Chor\n\nGeburtstag: 24.06." }],
      ["Zuordnung: Vorname ← „First name“, Nachname ← „Last name“, Name ← „Full name“, Geburtstag ← „Birthday“, Notizen ← „Note“, Mobil ← „Mobile phone“, Straße ← „Home address“"],
    ],
    [
      "last name, comma, first name in the one name column",
      ["Name", "E-Mail"],
      [{ Name: "Berg, Anna", "E-Mail": "anna.berg@example.de" }, { Name: "von der Heide ,  Karl Heinz" }, { Name: "Tom Hill, Jr." }, { Name: "Lea Ost" }],
      [
        { firstName: "Anna", lastName: "Berg", email: "anna.berg@example.de" },
        { firstName: "Karl Heinz", lastName: "von der Heide" },
        { firstName: "Tom", lastName: "Hill, Jr." },
        { firstName: "Lea", lastName: "Ost" },
      ],
      ["Zuordnung: E-Mail ← „E-Mail“, Name ← „Name“"],
    ],
    [
      "a column headed last name and first name, with and without the comma",
      ["Name, Vorname", "Telefon"],
      [{ "Name, Vorname": "Berg, Anna", Telefon: "030 1" }, { "Name, Vorname": "Kurz Ben" }, { "Name, Vorname": "von Ost Lea Marie" }],
      [
        { firstName: "Anna", lastName: "Berg", phone: "030 1" },
        { firstName: "Ben", lastName: "Kurz" },
        { firstName: "Lea Marie", lastName: "von Ost" },
      ],
      ["Zuordnung: Telefon ← „Telefon“, Name ← „Name, Vorname“"],
    ],
    [
      "a name written with the address: the bare address, and the name for a row without one",
      ["Vorname", "Nachname", "E-Mail", "E-Mail 2"],
      [
        { Vorname: "Anna", Nachname: "Berg", "E-Mail": "Anna Berg <anna.berg@example.de>", "E-Mail 2": "Anna Berg <ANNA.BERG@example.de>" },
        { "E-Mail": "\"Kurz, Ben\" <ben.kurz@example.de>" },
        { "E-Mail 2": "Lea Ost <lea@example.de>" },
        { "E-Mail": "tom@example.de (Tom Hill)", "E-Mail 2": "Büro Hill <buero@example.de>; mailto:t.hill@example.org" },
        // A desk's or a firm's name is no person's.
        { "E-Mail": "Info <info@berg-soehne.example>" },
        { "E-Mail": "Berg & Söhne KG <kontor@berg-soehne.example>" },
      ],
      [
        { firstName: "Anna", lastName: "Berg", email: "anna.berg@example.de" },
        { firstName: "Ben", lastName: "Kurz", email: "ben.kurz@example.de" },
        { firstName: "Lea", lastName: "Ost", email: "lea@example.de" },
        { firstName: "Tom", lastName: "Hill", email: "tom@example.de", notes: "Weitere E-Mail: Büro Hill <buero@example.de>\nWeitere E-Mail: t.hill@example.org" },
      ],
      [
        "2 Zeilen OHNE NAMEN nicht importiert — jeder Eintrag braucht einen Namen (z. B. „info@berg-soehne.example“, „kontor@berg-soehne.example“).",
        "Zuordnung: E-Mail ← „E-Mail“, „E-Mail 2“, Vorname ← „Vorname“, Nachname ← „Nachname“",
      ],
    ],
  ])("%s", async (_, headers, rows, expected, lines) => {
    const read = await imported(exportFile("liste.csv", headers, rows, ";"));
    expect(contactsOf(read)).toEqual(expected.map(person));
    expect(read.lines.slice(1)).toEqual(lines);
  });

  it.each(["--06-24", "--0624", "24.06.", "24.6.", "24.06", "24. Juni", "1604-06-24", "0000-06-24", "06/24"])(
    "a birthday without a year, %j, goes to the notes and names its column as mapped",
    async (birthday) => {
      const read = await imported(exportFile("contacts.csv", ["First Name", "Last Name", "Birthday", "Notes"], [{ "First Name": "Anna", "Last Name": "Berg", Birthday: birthday, Notes: "Chor" }]));
      expect(contactsOf(read)).toEqual([person({ firstName: "Anna", lastName: "Berg", notes: "Chor\n\nGeburtstag: 24.06." })]);
      expect(read.lines.slice(1)).toEqual(["Zuordnung: Vorname ← „First Name“, Nachname ← „Last Name“, Geburtstag ← „Birthday“, Notizen ← „Notes“"]);
    },
  );

  it("a birthday that is no date, and a whole name that gave none, are named as not taken", async () => {
    const read = await imported(
      exportFile("liste.csv", ["Vorname", "Nachname", "Anzeigename", "Geburtstag"], [
        { Vorname: "Anna", Nachname: "Berg", Anzeigename: "Chorleitung", Geburtstag: "im Sommer" },
        { Vorname: "Ben", Nachname: "Kurz", Geburtstag: "32.13." },
      ]),
    );
    expect(contactsOf(read)).toEqual([person({ firstName: "Anna", lastName: "Berg" }), person({ firstName: "Ben", lastName: "Kurz" })]);
    expect(read.lines.slice(1)).toEqual(["Zuordnung: Vorname ← „Vorname“, Nachname ← „Nachname“", "Nicht übernommen: Anzeigename, Geburtstag"]);
  });
});
