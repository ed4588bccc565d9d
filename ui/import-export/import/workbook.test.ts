import { describe, expect, it } from "vitest";
import * as XLSX from "xlsx";
import { maxSheetCells, readWorkbook } from "./workbook";
import { withFirstSheetXml, workbookBytes, workbookEntries, zipBytes, type ZipEntry } from "./testing/fixtures";

const plainSheets = async (bytes: Uint8Array) =>
  (await readWorkbook(bytes)).map(({ name, rows }) => ({ name, rows: rows.map((row) => Object.fromEntries(row)) }));

describe("readWorkbook", () => {
  it("reads the sheets with data rows in order, each under its header row", async () => {
    const bytes = workbookBytes([
      ["Mitglieder", [["Mitgliederliste"], [], ["Vorname", "Nachname", "PLZ"], [" Anna ", "Meier", 10115], [], ["Bert", "Kuhn"]]],
      ["Leer", []],
      ["Nur Kopf", [["Vorname", "Nachname"]]],
      ["Tabelle1", [["Name", "E-Mail"], ["Carla Ott", "carla@example.org"]]],
    ]);
    expect(await plainSheets(bytes)).toEqual([
      {
        name: "Mitglieder",
        rows: [
          { Vorname: "Anna", Nachname: "Meier", PLZ: "10115" },
          { Vorname: "Bert", Nachname: "Kuhn", PLZ: "" },
        ],
      },
      { name: "Tabelle1", rows: [{ Name: "Carla Ott", "E-Mail": "carla@example.org" }] },
    ]);
  });

  it("gives date cells of the default short format as YYYY-MM-DD", async () => {
    const bytes = workbookBytes([["Liste", [["Vorname", "Geburtstag"], ["Anna", new Date(Date.UTC(1990, 2, 15))]]]]);
    const [sheet] = await readWorkbook(bytes);
    expect(sheet.rows[0].get("Geburtstag")).toBe("1990-03-15");
  });

  it("reads number cells by their format: whole numbers with all digits, dates in any date format as YYYY-MM-DD", async () => {
    const headers = ["Vorname", "Telefon", "Geburtstag", "Jahrestag", "Eintritt", "Termin", "PLZ", "Beitrag", "Uhrzeit"];
    const sheet = XLSX.utils.aoa_to_sheet([headers, ["Anna", 4917012345678, 0, 0, 0, 0, 1067, 12.5, 0.35]]);
    const formatted = (address: string, v: number, z: string) => (sheet[address] = { t: "n", v, z });
    formatted("C2", 32947, XLSX.SSF.get_table()[14] as string);
    formatted("D2", 32947, "dd.mm.yyyy");
    formatted("E2", 32947, "d-mmm-yy");
    formatted("F2", 32947.5, "m/d/yy h:mm");
    formatted("G2", 1067, "00000");
    formatted("H2", 12.5, "0.00");
    formatted("I2", 0.35, "h:mm");
    const book = XLSX.utils.book_new();
    XLSX.utils.book_append_sheet(book, sheet, "Liste");
    const [{ rows }] = await readWorkbook(new Uint8Array(XLSX.write(book, { type: "array", bookType: "xlsx" }) as ArrayBuffer));
    expect(Object.fromEntries(rows[0])).toEqual({
      Vorname: "Anna",
      Telefon: "4917012345678",
      Geburtstag: "1990-03-15",
      Jahrestag: "1990-03-15",
      Eintritt: "1990-03-15",
      Termin: "1990-03-15",
      PLZ: "01067",
      Beitrag: "12.50",
      Uhrzeit: "8:24",
    });
  });

  it("gives an empty list for a workbook without data rows", async () => {
    expect(await readWorkbook(workbookBytes([["Tabelle1", [["Vorname", "Nachname"]]], ["Tabelle2", []]]))).toEqual([]);
  });

  it("reads sheets named like object members", async () => {
    const rows = [["Vorname", "Nachname"], ["Anna", "Meier"]];
    const sheets = await readWorkbook(workbookBytes([["__proto__", rows], ["constructor", rows], ["toString", rows]]));
    expect(sheets.map((sheet) => sheet.name)).toEqual(["__proto__", "constructor", "toString"]);
    expect(sheets.every((sheet) => sheet.rows[0].get("Vorname") === "Anna")).toBe(true);
  });

  it("reads only the cells a sheet holds when it states a range of the whole grid", async () => {
    const bytes = withFirstSheetXml(workbookBytes([["S", [["Vorname", "Nachname"], ["Anna", "Meier"]]]]), "A1:XFD1048576");
    expect(await plainSheets(bytes)).toEqual([{ name: "S", rows: [{ Vorname: "Anna", Nachname: "Meier" }] }]);
  });

  it("refuses a sheet whose cells span more than it can turn into rows", async () => {
    const farCell = '<row r="1048576"><c r="XFD1048576" t="inlineStr"><is><t>fern</t></is></c></row>';
    const bytes = withFirstSheetXml(workbookBytes([["S", [["Vorname", "Nachname"], ["Anna", "Meier"]]]]), "A1:XFD1048576", farCell);
    expect(1_048_576 * 16_384).toBeGreaterThan(maxSheetCells);
    await expect(readWorkbook(bytes)).rejects.toThrow("Der Reiter „S“ ist zu groß zum Einlesen (1048576 Zeilen × 16384 Spalten).");
  });

  it("throws on a damaged file", async () => {
    const damaged = new Uint8Array([0x50, 0x4b, 0x03, 0x04, ...Array<number>(40).fill(9)]);
    await expect(readWorkbook(damaged)).rejects.toThrow();
  });
});

describe("a workbook's size once unpacked", () => {
  const entries = workbookEntries(workbookBytes([["Liste", [["Vorname", "Nachname"], ["Anna", "Meier"]]]]));
  const isSheet = (entry: ZipEntry) => entry.name.endsWith("worksheets/sheet1.xml");
  const withSheet = (change: (sheet: ZipEntry) => ZipEntry) => zipBytes(entries.map((entry) => (isSheet(entry) ? change(entry) : entry)));
  /** The sheet with a row whose note cell holds `count` blanks. */
  const padded = (sheet: ZipEntry, count: number): Uint8Array => {
    const [head, tail] = new TextDecoder().decode(sheet.content).split("</sheetData>");
    const start = new TextEncoder().encode(`${head}<row r="3"><c r="A3" t="inlineStr"><is><t>Bert</t></is></c><c r="B3" t="inlineStr"><is><t>`);
    const end = new TextEncoder().encode(`</t></is></c></row></sheetData>${tail}`);
    const bytes = new Uint8Array(start.length + count + end.length).fill(0x20);
    bytes.set(start);
    bytes.set(end, start.length + count);
    return bytes;
  };

  it.each<[string, () => Uint8Array, RegExp | null]>([
    ["entries that state their sizes", () => zipBytes(entries), null],
    ["entries whose sizes follow their data", () => withSheet((sheet) => ({ ...sheet, sizesAfterData: true })), null],
    ["a sheet that states 65 MiB unpacked", () => withSheet((sheet) => ({ ...sheet, statedSize: 65 * 1024 * 1024 })), /^Die Arbeitsmappe ist ausgepackt 65 MB groß — mehr als die 64 MB/],
    [
      "a sheet of more than 64 MiB whose size follows its data",
      () => withSheet((sheet) => ({ ...sheet, content: padded(sheet, 64 * 1024 * 1024), sizesAfterData: true })),
      /^Die Arbeitsmappe ist ausgepackt größer als die 64 MB, die Pellavo auf einmal einliest\./,
    ],
  ])("%s", async (_, bytes, refusal) => {
    const read = readWorkbook(bytes());
    if (refusal === null) expect((await read).map((sheet) => sheet.rows.length)).toEqual([1]);
    else await expect(read).rejects.toThrow(refusal);
  });
});
