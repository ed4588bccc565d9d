import { describe, expect, it } from "vitest";
import { parseCsvText } from "./csvText";

const plain = (text: string) => parseCsvText(text).rows.map((row) => Object.fromEntries(row));

describe("parseCsvText", () => {
  it.each([
    ["comma", "Vorname,Nachname\nAnna,Meier\n"],
    ["semicolon", "Vorname;Nachname\r\nAnna;Meier\r\n"],
    ["tab", "Vorname\tNachname\nAnna\tMeier"],
    ["byte-order mark", "\uFEFFVorname;Nachname\nAnna;Meier"],
  ])("detects the separator (%s)", (_, text) => {
    const { rows, problems } = parseCsvText(text);
    expect({ rows: rows.map((row) => [...row]), problems }).toEqual({ rows: [[["Vorname", "Anna"], ["Nachname", "Meier"]]], problems: [] });
  });

  it("trims headers and cells, keeps quoted line breaks and separators", () => {
    expect(plain(' Vorname ; Notizen \n Anna ;"Zeile 1\nZeile 2; mit Semikolon"\n')).toEqual([
      { Vorname: "Anna", Notizen: "Zeile 1\nZeile 2; mit Semikolon" },
    ]);
  });

  it("skips empty lines but keeps lines of separators only", () => {
    expect(plain("\nVorname;Nachname\n\nAnna;Meier\n;\n\n")).toEqual([
      { Vorname: "Anna", Nachname: "Meier" },
      { Vorname: "", Nachname: "" },
    ]);
  });

  it("makes repeated headers unique, without taking a name of the header row, and reads no column without header", () => {
    const { rows, problems } = parseCsvText("Name,Name,Name_1,Name,, \na,b,c,d,e,f");
    expect([...rows[0]]).toEqual([
      ["Name", "a"],
      ["Name_2", "b"],
      ["Name_1", "c"],
      ["Name_3", "d"],
    ]);
    expect(problems).toEqual([]);
  });

  it("keeps the cells of columns headed __proto__ or constructor", () => {
    const [row] = parseCsvText("__proto__,constructor,hasOwnProperty\na,b,c").rows;
    expect(row.get("__proto__")).toBe("a");
    expect(row.get("constructor")).toBe("b");
    expect(row.get("hasOwnProperty")).toBe("c");
  });

  it("reports rows of another width with their line, and gives every row every column", () => {
    const { rows, problems } = parseCsvText("Vorname,Nachname,E-Mail\nAnna,Meier\nBert,Kuhn,b@example.org,extra\n");
    expect(rows.map((row) => [...row.keys()])).toEqual([
      ["Vorname", "Nachname", "E-Mail"],
      ["Vorname", "Nachname", "E-Mail"],
    ]);
    expect(rows[0].get("E-Mail")).toBe("");
    expect(problems).toEqual([
      "Too few fields: expected 3 fields but parsed 2 (Zeile 2)",
      "Too many fields: expected 3 fields but parsed 4 (Zeile 3)",
    ]);
  });

  it("keeps what it read before an unterminated quote and names the line", () => {
    const { rows, problems } = parseCsvText('Vorname,Nachname\nAnna,Meier\n"Bert,Kuhn\nCarla,Ott\n');
    expect(rows[0].get("Vorname")).toBe("Anna");
    expect(problems[0]).toBe("Quoted field unterminated (Zeile 3)");
  });

  it("lists five problems and counts the rest", () => {
    const text = ["a;b", ...Array<string>(7).fill("1;2;3")].join("\n");
    const { rows, problems } = parseCsvText(text);
    expect(rows).toHaveLength(7);
    expect(problems).toHaveLength(6);
    expect(problems[4]).toBe("Too many fields: expected 2 fields but parsed 3 (Zeile 6)");
    expect(problems[5]).toBe("… und 2 weitere Hinweise.");
  });

  it("gives no rows for an empty text or a header line only", () => {
    expect(parseCsvText("").rows).toEqual([]);
    expect(parseCsvText("Vorname;Nachname\n").rows).toEqual([]);
  });

  it("reads 50,000 rows as records", () => {
    const lines = ["Vorname;Nachname;E-Mail"];
    for (let i = 0; i < 50_000; i++) lines.push(`Anna${i};Meier;anna${i}@example.org`);
    const { rows, problems } = parseCsvText(lines.join("\n"));
    expect(problems).toEqual([]);
    expect(rows).toHaveLength(50_000);
    expect(rows[49_999].get("E-Mail")).toBe("anna49999@example.org");
  });

  it("tells the rows read so far while it reads, and reads the same as without being asked", () => {
    const lines = ["Vorname;Nachname;Notizen", ""];
    for (let i = 0; i < 11_000; i++) lines.push(i === 7_000 ? `Anna${i};"Meier\n${i}";x;y` : `Anna${i};Meier;"a""${i}"`);
    const text = lines.join("\r\n") + '\r\n"offen;';
    const told: number[] = [];
    const read = parseCsvText(text, (rows) => told.push(rows));
    expect(told).toEqual([5_000, 10_000]);
    expect(read).toEqual(parseCsvText(text));
    expect(read.problems).toEqual([
      "Quoted field unterminated (Zeile 11003)",
      "Too many fields: expected 3 fields but parsed 4 (Zeile 7002)",
      "Too few fields: expected 3 fields but parsed 1 (Zeile 11002)",
    ]);
  });
});

describe("parseCsvText on a long list", () => {
  it("finds the separator in the list's first lines and reads every row with it", () => {
    // Quoted cells throughout, as a mail program writes them: a separator
    // tried wrongly makes every cell seem to run on.
    const header = Array.from({ length: 40 }, (_, i) => `"Spalte ${i}"`).join(";");
    const line = (i: number) => Array.from({ length: 40 }, (_, j) => (j < 3 ? `"W${i};${j}"` : '""')).join(";");
    const lines = [header];
    for (let i = 0; i < 20_000; i++) lines.push(line(i));
    const { rows, problems } = parseCsvText(lines.join("\r\n"));
    expect(problems).toEqual([]);
    expect(rows).toHaveLength(20_000);
    expect(rows[19_999].get("Spalte 1")).toBe("W19999;1");
  });
});
