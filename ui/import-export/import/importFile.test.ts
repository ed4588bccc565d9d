import { describe, expect, it, vi } from "vitest";
import { readImportFile } from "./importFile";
import { importResults } from "./report";
import { importFile, unreadableFile, utf16Bytes, windows1252Bytes, workbookBytes } from "./testing/fixtures";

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
