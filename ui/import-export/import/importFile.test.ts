import { describe, expect, it, vi } from "vitest";
import { readImportFile, readListFile, type ReadSoFar } from "./importFile";
import { importResults, readListsResult, type ReadList } from "./report";
import { draftRowsReader } from "./rowsToDrafts";
import { importFile, unreadableFile, utf16Bytes, windows1252Bytes, workbookBytes } from "./testing/fixtures";

// The drafts' reader as it is, watched: a refused list never gets to it.
vi.mock("./rowsToDrafts", async (actual) => {
  const module = await actual<typeof import("./rowsToDrafts")>();
  return { ...module, draftRowsReader: vi.fn(module.draftRowsReader) };
});

describe("readImportFile", () => {
  it("reads a CSV file as UTF-8 text with its problems", async () => {
    const bytes = new TextEncoder().encode("\uFEFFVorname;Nachname\nJürgen;Weiß;zu viel\n");
    const file = importFile("liste.csv", bytes);
    const result = await readImportFile(file);
    expect(result).toMatchObject({ kind: "csv", file, problems: ["Too many fields: expected 2 fields but parsed 3 (Zeile 2)"] });
    expect(result.kind === "csv" && Object.fromEntries(result.rows[0])).toEqual({ Vorname: "Jürgen", Nachname: "Weiß" });
  });

  const semicolons = "Vorname;Nachname;Straße;Ort\r\nJörg;Müller;Hauptstraße 5;Köln\r\n";
  const tabs = "Vorname\tNachname\tStraße\r\nJörg\tMüller\tHauptstraße 5\r\n";
  const utf8 = (text: string) => new TextEncoder().encode(text);
  it.each([
    ["Windows-1252 from Excel or Outlook", importFile("liste.csv", windows1252Bytes(semicolons))],
    ["UTF-16LE with byte-order mark (Unicode text)", importFile("liste.txt", utf16Bytes(tabs, "le"))],
    ["UTF-16BE with byte-order mark", importFile("liste.txt", utf16Bytes(tabs, "be"))],
    ["UTF-8 with byte-order mark", importFile("liste.csv", utf8("\uFEFF" + semicolons))],
    ["UTF-8 without byte-order mark", importFile("liste.csv", utf8(semicolons))],
    ["a .csv file typed as Excel", importFile("liste.csv", utf8(semicolons), "application/vnd.ms-excel")],
    ["a text file named .xls", importFile("liste.xls", utf8(semicolons))],
  ])("reads %s as CSV text with every umlaut", async (_, file) => {
    const result = await readImportFile(file);
    expect(result.kind).toBe("csv");
    const { contacts, lines } = importResults([result], new Set());
    expect(contacts.map(({ contact }) => [contact.firstName, contact.lastName, contact.street])).toEqual([
      ["Jörg", "Müller", "Hauptstraße 5"],
    ]);
    expect(lines.find((line) => line.startsWith("Zuordnung"))).toContain("Straße ← „Straße“");
  });

  it("reads a file above the size bound not at all, and says so in German", async () => {
    const read = vi.fn(() => Promise.resolve(new ArrayBuffer(0)));
    const result = await readImportFile({ name: "export.csv", type: "text/csv", size: 100 * 1024 * 1024 + 1, arrayBuffer: read });
    expect(result).toMatchObject({ kind: "error", message: expect.stringMatching(/^Die Datei ist mit 100 MB zu groß — eine Kontaktliste kann bis zu 100 MB groß sein/) });
    expect(read).not.toHaveBeenCalled();
    const small = importFile("liste.csv", "Vorname;Nachname\nAnna;Berg\n");
    const atBound = await readImportFile({ name: small.name, type: small.type, size: 100 * 1024 * 1024, arrayBuffer: () => small.arrayBuffer() });
    expect(atBound.kind).toBe("csv");
  });

  it("reads a workbook saved as a web page under a workbook name as a workbook", async () => {
    const page = "<html><body><table><tr><td>Vorname</td><td>Nachname</td></tr><tr><td>Jörg</td><td>Müller</td></tr></table></body></html>";
    const result = await readImportFile(importFile("liste.xls", windows1252Bytes(page)));
    expect(result.kind === "excel" && Object.fromEntries(result.sheets[0].rows[0])).toEqual({ Vorname: "Jörg", Nachname: "Müller" });
  });

  it("reads a workbook by its content whatever its name says", async () => {
    const bytes = workbookBytes([["Vorstand", [["Vorname", "Nachname"], ["Anna", "Meier"]]]]);
    expect(await readImportFile(importFile("liste.csv", bytes, "text/csv"))).toMatchObject({ kind: "excel" });
  });

  it("reads a file of any other kind as CSV text", async () => {
    expect(await readImportFile(importFile("liste.txt", "Vorname,Nachname\nAnna,Meier"))).toMatchObject({ kind: "csv" });
  });

  it("reads a workbook into its sheets", async () => {
    const bytes = workbookBytes([
      ["Vorstand", [["Vorname", "Nachname"], ["Anna", "Meier"]]],
      ["Tabelle2", [["Vorname", "Nachname"], ["Bert", "Kuhn"]]],
    ]);
    const result = await readImportFile(importFile("mitglieder.xlsx", bytes));
    expect(result.kind === "excel" && result.sheets.map((sheet) => sheet.name)).toEqual(["Vorstand", "Tabelle2"]);
  });

  it.each([
    ["a file that cannot be read", unreadableFile("weg.csv", "Die Datei ist verschwunden."), "Die Datei ist verschwunden."],
    [
      "a damaged workbook",
      importFile("kaputt.xlsx", new Uint8Array([0x50, 0x4b, 0x03, 0x04, ...Array<number>(40).fill(9)])),
      expect.stringMatching(/./),
    ],
    [
      "a thrown value without message",
      { name: "x.csv", type: "", size: 0, arrayBuffer: () => Promise.reject(42) },
      "42",
    ],
  ])("gives kind error for %s", async (_, file, message) => {
    expect(await readImportFile(file)).toEqual({ kind: "error", file, message });
  });
});

describe("an import of a CSV file and a workbook", () => {
  it("reads, offers the sheets and reports as one", async () => {
    const csvText = '\uFEFFVorname;Nachname;Gruppen;Notizen\r\nAnna;Meier;Chor;"erste Zeile\r\nzweite Zeile"\r\n';
    const files = [
      importFile("chor.csv", csvText, "text/csv"),
      importFile(
        "verein-2022.xlsx",
        workbookBytes([
          ["Vorstand", [["Vereinsliste"], [], ["Name", "E-Mail"], ["Bert Kuhn", "bert@example.org"]]],
          ["Tabelle2", [["Firma", "E-Mail"], ["ACME", "info@acme.example"]]],
        ]),
      ),
    ];
    const results = [];
    for (const file of files) results.push(await readImportFile(file));
    const { sheetChoices, importResults } = await import("./index");
    const choices = sheetChoices(results);
    expect(choices.ask).toBe(true);
    expect(choices.preselected).toEqual(new Set(["1:0"]));

    const { contacts, lines, problems } = importResults(results, choices.preselected);
    expect(contacts).toEqual([
      {
        contact: { firstName: "Anna", lastName: "Meier", notes: "erste Zeile\r\nzweite Zeile", archived: false },
        groups: ["Chor"],
        source: { label: "chor.csv" },
      },
      {
        contact: { firstName: "Bert", lastName: "Kuhn", email: "bert@example.org", archived: false },
        groups: ["Vorstand"],
        source: { label: "Vorstand", year: 2022 },
      },
    ]);
    expect(lines).toEqual([
      "2 Kontakte aus 2 Dateien gelesen:",
      "„chor.csv“ — 1 Kontakt gelesen (1 Zeile).",
      "Zuordnung: Vorname ← „Vorname“, Nachname ← „Nachname“, Gruppen ← „Gruppen“, Notizen ← „Notizen“",
      "„verein-2022.xlsx“ — Reiter „Vorstand“ — 1 Kontakt gelesen (1 Zeile).",
      "Alle kommen in die Gruppe „Vorstand“.",
      "Zuordnung: E-Mail ← „E-Mail“, Name ← „Name“",
      "1 Reiter war nicht ausgewählt — daraus wurde nichts übernommen.",
    ]);
    expect(problems).toEqual([]);
  });
});

/** A list of `count` people. */
const people = (count: number): string[][] => [["Vorname", "Nachname"], ...Array.from({ length: count }, (_, i) => [`P${i}`, "Muster"])];
const csvOf = (rows: readonly (readonly string[])[]) => rows.map((row) => row.join(";")).join("\n");

describe("readListFile", () => {
  const rowsRefused = (text: string) => ({ kind: "error", message: text });
  const advice = "Nimm nur die Zeilen, die du wirklich brauchst.";

  it.each<[string, () => ReturnType<typeof importFile>, ReadSoFar, object]>([
    ["a list that just fits", () => importFile("a.csv", csvOf(people(10))), { stored: 249_990, readBefore: 0 }, { kind: "csv" }],
    [
      "one row more",
      () => importFile("a.csv", csvOf(people(11))),
      { stored: 249_990, readBefore: 0 },
      rowsRefused(
        `Die Liste hat mehr als 10 Zeilen — zusammen mit den 249.990 Kontakten im Adressbuch wären das mehr als 250.000 Kontakte, und so viele hält Pellavo nicht flott. ${advice}`,
      ),
    ],
    [
      "a list after others of the same import",
      () => importFile("b.csv", csvOf(people(7))),
      { stored: 249_990, readBefore: 4 },
      rowsRefused(
        `Die Liste hat mehr als 6 Zeilen — zusammen mit den 249.990 Kontakten im Adressbuch und den 4 Zeilen der Listen davor wären das mehr als 250.000 Kontakte, und so viele hält Pellavo nicht flott. ${advice}`,
      ),
    ],
    [
      "a full address book",
      () => importFile("a.csv", csvOf(people(1))),
      { stored: 250_000, readBefore: 0 },
      rowsRefused(`Mit den 250.000 Kontakten im Adressbuch sind es schon 250.000 Kontakte — mehr hält Pellavo nicht flott. ${advice}`),
    ],
    [
      "a workbook whose sheets hold one row too many",
      () => importFile("a.xlsx", workbookBytes([["A", people(6)], ["B", people(5)]])),
      { stored: 249_990, readBefore: 0 },
      rowsRefused(expect.stringMatching(/^Die Liste hat mehr als 10 Zeilen — zusammen mit den 249\.990 Kontakten/) as unknown as string),
    ],
  ])("bounds the rows by the contacts the book can take: %s", async (_, file, soFar, expected) => {
    vi.mocked(draftRowsReader).mockClear();
    const read = await readListFile(file(), soFar);
    expect(read).toMatchObject(expected);
    // A refused list never had a row made into a draft.
    expect(vi.mocked(draftRowsReader).mock.calls.length > 0).toBe(read.kind !== "error");
  });

  it("refuses a list of more rows than any book may hold while it reads, without reading on", async () => {
    const rows: number[] = [];
    const read = await readListFile(importFile("gross.csv", csvOf(people(260_000))), { stored: 0, readBefore: 0, onRows: (count) => rows.push(count) });
    expect(read).toMatchObject(rowsRefused(`Die Liste hat mehr als 250.000 Zeilen — so viele Kontakte hält Pellavo nicht flott. ${advice}`));
    expect(Math.max(...rows)).toBe(250_000);
  });

  describe("a long list, by its beginning", () => {
    const soFar = { stored: 240_000, readBefore: 0 };

    it("refuses a list far beyond the bound without decoding all of it", async () => {
      const text = csvOf(people(200_000));
      const decode = vi.spyOn(TextDecoder.prototype, "decode");
      try {
        const read = await readListFile(importFile("lang.csv", text), soFar);
        expect(read).toMatchObject(
          rowsRefused(
            `Die Liste hat mehr als 10.000 Zeilen — zusammen mit den 240.000 Kontakten im Adressbuch wären das mehr als 250.000 Kontakte, und so viele hält Pellavo nicht flott. ${advice}`,
          ),
        );
        // The longest text decoded, in bytes.
        const decoded = Math.max(...decode.mock.calls.map(([input]) => (input as Uint8Array | undefined)?.byteLength ?? 0));
        expect(decoded).toBeLessThan(text.length / 2);
      } finally {
        decode.mockRestore();
      }
    });

    it("reads a list within the bound whose first rows are much shorter than the rest", async () => {
      // Its first MiB holds 9,000 rows, while the whole list has 9,900.
      const short = Array.from({ length: 9_000 }, (_, i) => [`P${i}`, "Muster".padEnd(100, "r")]);
      const long = Array.from({ length: 900 }, (_, i) => [`L${i}`, "Lang".padEnd(20_000, "g")]);
      const read = await readListFile(importFile("gemischt.csv", csvOf([["Vorname", "Nachname"], ...short, ...long])), soFar);
      expect(read.kind).toBe("csv");
      expect(read.kind === "csv" && read.table.rowCount).toBe(9_900);
    });
  });

  it("gives the drafts and lines that reading the rows and reporting on them gives", async () => {
    const files = [
      importFile("liste-2021.csv", "Vorname;Nachname;Ort;Farbe\nAnna;Meier;Köln;blau\n;;Bonn;\n"),
      importFile("chor.xlsx", workbookBytes([["Chor", people(2)], ["Tabelle2", [["Firma"], ["ACME"]]]])),
    ];
    const lists: ReadList[] = [];
    for (const file of files) lists.push(await readListFile(file, { stored: 0, readBefore: 0 }));
    const results = await Promise.all(files.map((file) => readImportFile(file)));
    expect(readListsResult(lists, new Set(["1:0", "1:1"]))).toEqual(importResults(results, new Set(["1:0", "1:1"])));
  });
});

describe("a header of more columns than a contact list has", () => {
  const named = (count: number) => ["Vorname", "Nachname", ...Array.from({ length: count - 2 }, (_, i) => `Feld ${i + 1}`)];
  const refusal = "Die Kopfzeile der Liste hat 3.001 Spalten — eine Kontaktliste hat nie mehr als 3.000. Ist es die richtige Datei?";

  it.each([
    ["a CSV header of 3,001 names", () => importFile("a.csv", csvOf([named(3_001), ["Anna", "Meier"]])), refusal],
    ["a sheet's header of 3,001 names", () => importFile("a.xlsx", workbookBytes([["A", [named(3_001), ["Anna", "Meier"]]]])), refusal],
    ["a CSV header of 3,000 names", () => importFile("a.csv", csvOf([named(3_000), ["Anna", "Meier"]])), undefined],
    ["two names and 5,000 empty cells", () => importFile("a.csv", csvOf([[...named(2), ...Array<string>(5_000).fill("")], ["Anna", "Meier"]])), undefined],
  ])("%s", async (_, file, message) => {
    const read = await readImportFile(file());
    if (message === undefined) expect(read.kind).not.toBe("error");
    else expect(read).toMatchObject({ kind: "error", message });
  });
});
