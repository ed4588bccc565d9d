import { describe, expect, it } from "vitest";
import { parseCsvText } from "./csvText";
import { importResults, rowsReport, workbookResult } from "./report";
import { sheetChoices, sheetPreview } from "./sheetChoices";
import { records } from "./testing/fixtures";
import type { ImportFile, ImportFileResult, SheetRows } from "./types";

const file = (name: string): ImportFile => ({ name, type: "", size: 0, arrayBuffer: () => Promise.resolve(new ArrayBuffer(0)) });

const people = (count: number, prefix: string) =>
  records([["Vorname", "Nachname"], ...Array.from({ length: count }, (_, i) => [`${prefix}${i + 1}`, "Muster"])]);

const csv = (name: string, rows = people(3, "C"), problems: string[] = []): ImportFileResult => ({
  kind: "csv",
  file: file(name),
  rows,
  problems,
});

const workbook = (name: string, sheets: SheetRows[]): ImportFileResult => ({ kind: "excel", file: file(name), sheets });

describe("rowsReport", () => {
  it("reports drafts, skipped and unnamed rows, the group, the mapping and the unused columns", () => {
    const rows = records([
      ["Vorname", "Name", "Firma", "Straße", "Lieblingsfarbe", "__proto__"],
      ["Anna", "Anna Meier", "", "", "blau", ""],
      ["", "", "ACME", "", "", ""],
      ["", "", "Kuhn & Co", "", "", ""],
      ["", "", "", "Hauptstr. 1", "", ""],
    ]);
    const { contacts, lines } = rowsReport(rows, "Chor", { label: "Chor", year: 2024 });
    expect(contacts).toEqual([
      {
        contact: { firstName: "Anna", lastName: "Meier", archived: false },
        groups: ["Chor"],
        source: { label: "Chor", year: 2024 },
      },
    ]);
    expect(lines).toEqual([
      "1 Kontakt gelesen (4 Zeilen).",
      "1 Zeile ohne verwertbaren Inhalt übersprungen.",
      "2 Zeilen OHNE NAMEN nicht importiert — jeder Eintrag braucht einen Namen (z. B. „ACME“, „Kuhn & Co“).",
      "Alle kommen in die Gruppe „Chor“.",
      // Firma and Straße fed no contact, __proto__ holds nothing: no line names them.
      "Zuordnung: Vorname ← „Vorname“, Name ← „Name“",
      "Nicht übernommen: Lieblingsfarbe",
    ]);
  });

  it("lists no column without a header", () => {
    const named = rowsReport(parseCsvText("Vorname,Nachname,,\nAnna,Meier,x,y").rows, undefined, { label: "x.csv" });
    expect(named.lines).toEqual(["1 Kontakt gelesen (1 Zeile).", "Zuordnung: Vorname ← „Vorname“, Nachname ← „Nachname“"]);
    const unnamed = rowsReport(parseCsvText("E-Mail,,Ort\na@example.org,x,Berlin").rows, undefined, { label: "x.csv" });
    expect(unnamed.lines[1]).toBe("Gefundene Spalten: E-Mail, Ort");
  });

  it("adds the group name only once", () => {
    const rows = records([["Vorname", "Gruppen"], ["Anna", "Vorstand; Chor"]]);
    expect(rowsReport(rows, "Chor", { label: "Chor" }).contacts[0].groups).toEqual(["Vorstand", "Chor"]);
  });

  it("explains a list without any name, naming the columns that hold something", () => {
    const rows = records([["E-Mail", "Spalte 3", "Ort"], ["a@example.org", "", "Berlin"], ["", "", "Köln"]]);
    expect(rowsReport(rows, undefined, { label: "x.csv" })).toEqual({
      contacts: [],
      lines: [
        "2 Zeilen gelesen, aber kein einziger Name — ohne Namen wird nichts importiert.",
        "Gefundene Spalten: E-Mail, Ort",
        "Benenne die Spalten in der Datei z. B. Vorname, Nachname, E-Mail, Telefon.",
      ],
    });
  });

  it("names every column of a list whose rows hold nothing", () => {
    const { lines } = rowsReport(records([["E-Mail", "Ort"], ["", ""]]), undefined, { label: "x.csv" });
    expect(lines[1]).toBe("Gefundene Spalten: E-Mail, Ort");
  });

  it("says so when there are no rows", () => {
    expect(rowsReport([], undefined, { label: "x.csv" })).toEqual({ contacts: [], lines: ["Keine Datenzeilen enthalten."] });
  });

  it.each([
    [10, "Nicht übernommen: F1, F2, F3, F4, F5, F6, F7, F8, F9, F10"],
    [11, "Nicht übernommen: F1, F2, F3, F4, F5, F6, F7, F8, F9, F10 … und 1 weitere"],
    [2_990, "Nicht übernommen: F1, F2, F3, F4, F5, F6, F7, F8, F9, F10 … und 2.980 weitere"],
  ])("names at most ten of %i unused columns and counts the rest", (count, line) => {
    const unused = Array.from({ length: count }, (_, i) => `F${i + 1}`);
    const rows = records([["Vorname", "Nachname", ...unused], ["Anna", "Meier", ...unused.map(() => "x")]]);
    expect(rowsReport(rows, undefined, { label: "x.csv" }).lines.at(-1)).toBe(line);
  });

  it("shows a phone number as the example of an unnamed row", () => {
    const { lines } = rowsReport(records([["Vorname", "Handy"], ["Anna", ""], ["", "0170"]]), undefined, { label: "x" });
    expect(lines[1]).toBe("1 Zeile OHNE NAMEN nicht importiert — jeder Eintrag braucht einen Namen (z. B. „0170“).");
  });
});

describe("sheetChoices", () => {
  it("asks about a workbook of two sheets and preselects the one with drafts", () => {
    const results = [
      csv("a.csv"),
      workbook("b.xlsx", [
        { name: "Vorstand", rows: people(4, "V") },
        { name: "Tabelle2", rows: records([["E-Mail"], ["x@example.org"]]) },
      ]),
    ];
    const choices = sheetChoices(results);
    expect(choices.ask).toBe(true);
    expect(choices.choices.map(({ key, fileName, contactCount, examples, groupName }) => ({ key, fileName, contactCount, examples, groupName }))).toEqual([
      { key: "1:0", fileName: "b.xlsx", contactCount: 4, examples: ["V1 Muster", "V2 Muster", "V3 Muster"], groupName: "Vorstand" },
      { key: "1:1", fileName: "b.xlsx", contactCount: 0, examples: [], groupName: undefined },
    ]);
    expect(choices.choices[1]).not.toHaveProperty("groupName");
    expect(choices.preselected).toEqual(new Set(["1:0"]));
    expect(choices.all).toEqual(new Set(["1:0", "1:1"]));
  });

  it("never asks about workbooks of a single sheet each", () => {
    const results = [workbook("a.xlsx", [{ name: "A", rows: people(1, "A") }]), workbook("b.xlsx", [{ name: "B", rows: people(1, "B") }])];
    const choices = sheetChoices(results);
    expect(choices.ask).toBe(false);
    expect(choices.all).toEqual(new Set(["0:0", "1:0"]));
  });

  it("previews a sheet without rows as empty", () => {
    expect(sheetPreview({ name: "x", rows: [] })).toEqual({ contactCount: 0, examples: [] });
  });
});

describe("workbookResult", () => {
  const sheets: SheetRows[] = [
    { name: "Tabelle1", rows: people(2, "T") },
    { name: "Kunden 2021", rows: people(1, "K") },
    { name: "Vorstand", rows: people(1, "V") },
  ];
  const result = workbook("adressen-2019.xlsx", sheets) as Extract<ImportFileResult, { kind: "excel" }>;

  it("takes the year from the sheet's name, else from the file's", () => {
    const { contacts } = workbookResult(result, 0, new Set(["0:0", "0:1", "0:2"]));
    expect(contacts.map((draft) => [draft.source, draft.groups])).toEqual([
      [{ label: "Tabelle1", year: 2019 }, []],
      [{ label: "Tabelle1", year: 2019 }, []],
      [{ label: "Kunden 2021", year: 2021 }, ["Kunden 2021"]],
      [{ label: "Vorstand", year: 2019 }, ["Vorstand"]],
    ]);
  });

  it.each([
    [["0:0", "0:2"], "1 Reiter war nicht ausgewählt — daraus wurde nichts übernommen."],
    [["0:2"], "2 Reiter waren nicht ausgewählt — daraus wurde nichts übernommen."],
  ])("names the sheets left out (%j)", (keys, line) => {
    const { lines } = workbookResult(result, 0, new Set(keys));
    expect(lines.at(-1)).toBe(line);
    expect(lines.filter((text) => text.startsWith("Reiter „"))).toHaveLength(keys.length);
  });

  it("reads only the keys of its own file index", () => {
    expect(workbookResult(result, 1, new Set(["0:0"])).lines).toEqual([
      "Kein Reiter ausgewählt — aus dieser Datei wurde nichts übernommen.",
    ]);
  });

  it("says so when no sheet holds data rows", () => {
    expect(workbookResult(workbook("x.xlsx", []) as Extract<ImportFileResult, { kind: "excel" }>, 0, new Set())).toEqual({
      contacts: [],
      lines: ["Kein Reiter mit Datenzeilen enthalten."],
      problems: [],
    });
  });
});

describe("importResults", () => {
  it("counts and prefixes the files of a CSV file and a two-sheet workbook", () => {
    const results = [
      csv("mitglieder-2020.csv", people(3, "C"), ["Too few fields: expected 2 fields but parsed 1 (Zeile 4)"]),
      workbook("vereine.xlsx", [
        { name: "Mitglieder", rows: people(2, "M") },
        { name: "Tabelle1", rows: people(4, "T") },
      ]),
    ];
    const { contacts, lines, problems } = importResults(results, new Set(["1:0", "1:1"]));
    expect(contacts).toHaveLength(9);
    expect(lines[0]).toBe("9 Kontakte aus 2 Dateien gelesen:");
    expect(lines[1]).toBe("„mitglieder-2020.csv“ — 3 Kontakte gelesen (3 Zeilen).");
    expect(lines).toContain("„vereine.xlsx“ — Reiter „Mitglieder“ — 2 Kontakte gelesen (2 Zeilen).");
    expect(lines).toContain("Reiter „Tabelle1“ — 4 Kontakte gelesen (4 Zeilen).");
    expect(problems).toEqual(["„mitglieder-2020.csv“: Too few fields: expected 2 fields but parsed 1 (Zeile 4)"]);
    expect(contacts[0]).toMatchObject({ groups: [], source: { label: "mitglieder-2020.csv", year: 2020 } });
    expect(contacts.slice(3, 5).every((draft) => draft.groups.join() === "Mitglieder")).toBe(true);
    expect(contacts.slice(5).every((draft) => draft.groups.length === 0 && draft.source?.label === "Tabelle1")).toBe(true);
  });

  it("reads a single workbook of one sheet without prefixes", () => {
    const results = [workbook("liste.xlsx", [{ name: "Vorstand 2024", rows: people(2, "V") }])];
    const { contacts, lines, problems } = importResults(results, sheetChoices(results).all);
    expect(lines).toEqual([
      "2 Kontakte gelesen (2 Zeilen).",
      "Alle kommen in die Gruppe „Vorstand 2024“.",
      "Zuordnung: Vorname ← „Vorname“, Nachname ← „Nachname“",
    ]);
    expect(problems).toEqual([]);
    expect(contacts.every((draft) => draft.groups.join() === "Vorstand 2024" && draft.source?.year === 2024)).toBe(true);
  });

  it("turns an unreadable single file into one problem and no line", () => {
    const results: ImportFileResult[] = [{ kind: "error", file: file("kaputt.xlsx"), message: "Unsupported ZIP encryption" }];
    expect(importResults(results, new Set())).toEqual({
      contacts: [],
      lines: [],
      problems: ["„kaputt.xlsx“ konnte nicht gelesen werden: Unsupported ZIP encryption"],
    });
  });

  it("counts failed files among the files and still imports the others", () => {
    const results: ImportFileResult[] = [{ kind: "error", file: file("weg.csv"), message: "weg" }, csv("da.csv", people(1, "D"))];
    const { contacts, lines, problems } = importResults(results, new Set());
    expect(contacts).toHaveLength(1);
    expect(lines.slice(0, 2)).toEqual(["1 Kontakt aus 2 Dateien gelesen:", "„da.csv“ — 1 Kontakt gelesen (1 Zeile)."]);
    expect(problems).toEqual(["„weg.csv“ konnte nicht gelesen werden: weg"]);
  });

  it("reads and maps 50,000 rows in one pass", () => {
    const rows = people(50_000, "P");
    const { contacts } = importResults([csv("gross.csv", rows)], new Set());
    expect(contacts).toHaveLength(50_000);
    expect(contacts[49_999].contact.firstName).toBe("P50000");
  });
});
