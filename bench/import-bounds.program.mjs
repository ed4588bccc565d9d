// Lists beyond what an import reads, chosen in the settings page of the real
// program (its test build, PELLAVO_BINARY, default build/pellavo_e2e), run
// under a display (xvfb-run -a node bench/import-bounds.program.mjs), with a
// book of 200 contacts: a 99 MB CSV list of 2.44 million rows, a CSV list of
// 100,000 columns, a workbook of 1 MB that unpacks to 1 GiB, and a workbook
// of a million rows. For each it prints the time from the choice to the
// report that refuses it (the bound's refusal time, beside its goal), the
// web process's peak memory growth meanwhile beside the file's size, the
// longest gap between two of the page's animation frames beside the same
// page's own gap doing nothing, and the report's note.

import { mkdtemp, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { crc32, deflateRawSync } from "node:zlib";
import { startApp, waitUntil } from "../e2e/harness.mjs";
import { fmt, frameEnv, longestFrameGap } from "./lib/pageProbes.mjs";
import { loadGenerator, waitForDaysBackup, watchPeakMemory, webProcessOf } from "./lib/programs.mjs";

const bookSize = 200;
const here = path.dirname(new URL(import.meta.url).pathname);
const mib = (/** @type {number} */ bytes) => `${(bytes / 1048576).toFixed(bytes < 10 * 1048576 ? 1 : 0)} MiB`;

/** A list of `rows` rows of about 40 bytes each.
 * @param {number} rows */
function longList(rows) {
  const lines = ["Vorname;Nachname;E-Mail"];
  for (let i = 0; i < rows; i++) lines.push(`Anna;Meier${i};anna.${i}@example.de`);
  return Buffer.from(lines.join("\n") + "\n");
}

/** A header of `columns` columns and a few rows that fill two of them.
 * @param {number} columns */
function wideList(columns) {
  const header = ["Vorname", "Nachname", ...Array.from({ length: columns - 2 }, (_, i) => `Feld ${i + 1}`)];
  const row = (/** @type {number} */ i) => [`Anna${i}`, "Meier", ...Array.from({ length: columns - 2 }, () => "")].join(";");
  return Buffer.from([header.join(";"), row(1), row(2), row(3)].join("\n") + "\n");
}

/** A ZIP container of the entries, each deflated, as a workbook is packed.
 * @param {[string, Buffer][]} entries */
function zip(entries) {
  /** @type {Buffer[]} */
  const locals = [];
  /** @type {Buffer[]} */
  const directory = [];
  let offset = 0;
  for (const [name, content] of entries) {
    const packed = deflateRawSync(content, { level: 9 });
    const nameBytes = Buffer.from(name);
    const header = Buffer.alloc(30);
    header.writeUInt32LE(0x04034b50, 0);
    header.writeUInt16LE(20, 4);
    header.writeUInt16LE(8, 8);
    header.writeUInt32LE(crc32(content), 14);
    header.writeUInt32LE(packed.length, 18);
    header.writeUInt32LE(content.length, 22);
    header.writeUInt16LE(nameBytes.length, 26);
    const entry = Buffer.alloc(46);
    entry.writeUInt32LE(0x02014b50, 0);
    entry.writeUInt16LE(20, 4);
    entry.writeUInt16LE(20, 6);
    entry.writeUInt16LE(8, 10);
    entry.writeUInt32LE(crc32(content), 16);
    entry.writeUInt32LE(packed.length, 20);
    entry.writeUInt32LE(content.length, 24);
    entry.writeUInt16LE(nameBytes.length, 28);
    entry.writeUInt32LE(offset, 42);
    locals.push(header, nameBytes, packed);
    directory.push(entry, nameBytes);
    offset += header.length + nameBytes.length + packed.length;
  }
  const size = directory.reduce((sum, part) => sum + part.length, 0);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(size, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, ...directory, end]);
}

const contentTypes = `<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>`;
const rootRels = `<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>`;
const workbookXml = `<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Liste" sheetId="1" r:id="rId1"/></sheets></workbook>`;
const workbookRels = `<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>`;

/** A workbook of one sheet whose XML is `sheetXml`.
 * @param {Buffer} sheetXml */
function workbook(sheetXml) {
  return zip([
    ["[Content_Types].xml", Buffer.from(contentTypes)],
    ["_rels/.rels", Buffer.from(rootRels)],
    ["xl/workbook.xml", Buffer.from(workbookXml)],
    ["xl/_rels/workbook.xml.rels", Buffer.from(workbookRels)],
    ["xl/worksheets/sheet1.xml", sheetXml],
  ]);
}

const sheetStart = `<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>`;
const sheetEnd = "</sheetData></worksheet>";

/** A sheet of `rows` rows of three inline texts.
 * @param {number} rows */
function sheetOfRows(rows) {
  const cell = (/** @type {string} */ ref, /** @type {string} */ text) => `<c r="${ref}" t="inlineStr"><is><t>${text}</t></is></c>`;
  const parts = [sheetStart, `<row r="1">${cell("A1", "Vorname")}${cell("B1", "Nachname")}${cell("C1", "E-Mail")}</row>`];
  for (let r = 2; r <= rows + 1; r++) parts.push(`<row r="${r}">${cell(`A${r}`, "Anna")}${cell(`B${r}`, `Meier${r}`)}${cell(`C${r}`, `a${r}@example.de`)}</row>`);
  parts.push(sheetEnd);
  return Buffer.from(parts.join(""));
}

/** A sheet with a header and one row whose note cell holds `bytes` blanks:
 * a gigabyte that packs into a megabyte.
 * @param {number} bytes */
function sheetOfBlanks(bytes) {
  const head = Buffer.from(`${sheetStart}<row r="1"><c r="A1" t="inlineStr"><is><t>Vorname</t></is></c><c r="B1" t="inlineStr"><is><t>Notizen</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>Anna</t></is></c><c r="B2" t="inlineStr"><is><t>`);
  const tail = Buffer.from(`</t></is></c></row>${sheetEnd}`);
  return Buffer.concat([head, Buffer.alloc(bytes - head.length - tail.length, 0x20), tail]);
}

// The time from the file input's change event to the report, and the
// longest gap between the page's animation frames meanwhile.
const armProbe = `
  const probe = { start: 0, report: 0, gap: 0, problems: [] };
  window.__boundProbe = probe;
  let last = 0;
  const tick = () => {
    const now = performance.now();
    probe.gap = Math.max(probe.gap, now - last);
    last = now;
    if (probe.report === 0) requestAnimationFrame(tick);
  };
  const reportShown = () => {
    const dialog = document.querySelector('[role="dialog"]');
    if ((dialog?.querySelector("h2")?.textContent ?? "") === "") return setTimeout(reportShown, 5);
    probe.report = performance.now();
    probe.problems = [...dialog.querySelectorAll("li")].map((item) => item.textContent);
  };
  document.addEventListener("change", () => {
    probe.start = last = performance.now();
    requestAnimationFrame(tick);
    setTimeout(reportShown, 0);
  }, { capture: true, once: true });
`;

/** Chooses the file in the running program and prints its figures.
 * @param {import("../e2e/harness.mjs").App} app @param {number} web
 * @param {string} file @param {number} size @param {string} what @param {string} goal */
async function refused(app, web, file, size, what, goal) {
  const idle = await longestFrameGap(app, 2000);
  const memory = watchPeakMemory(web);
  await app.script(armProbe);
  const input = await app.waitForElement('[data-tour="settings-csv"] input[type="file"]');
  await input.sendKeys(file);
  const probe = /** @type {{ start: number, report: number, gap: number, problems: string[] }} */ (
    await waitUntil(() => app.script("return window.__boundProbe.report > 0 ? window.__boundProbe : null"), {
      interval: 50,
      timeout: 600_000,
      message: "the report",
    })
  );
  const growth = memory.stop() - memory.before;
  const note = probe.problems.join(" ").replace(/^„[^“]*“ konnte nicht gelesen werden: /, "");
  console.log(`\n${what} (${mib(size)})`);
  console.log(`  chosen to refused: ${fmt(probe.report - probe.start)}  (goal ${goal})`);
  console.log(`  peak growth of the web process: ${mib(growth)} = ${(growth / size).toFixed(1)} × the file${memory.how}`);
  console.log(`  longest frame gap meanwhile: ${fmt(probe.gap)} (goal < 100 ms); the page idle before: ${fmt(idle)}`);
  console.log(`  the report: ${note === "" ? "(no note — the file was not refused)" : note}`);
  await app.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="OK"]');
}

async function main() {
  const binary = process.env.PELLAVO_BINARY ?? path.join(here, "../build/pellavo_e2e");
  const generateDatabase = await loadGenerator();
  const db = generateDatabase({ contacts: bookSize, groups: 5, events: 5 });
  for (const contact of db.contacts) delete contact.avatarFile;
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-import-bounds-"));
  const lists = [
    { name: "riesig.csv", what: "a CSV list of 2.44 million rows", goal: "< 2 s", bytes: () => longList(2_440_000) },
    { name: "breit.csv", what: "a CSV list of 100,000 columns", goal: "< 1 s", bytes: () => wideList(100_000) },
    { name: "bombe.xlsx", what: "a workbook that unpacks to 1 GiB", goal: "< 2 s", bytes: () => workbook(sheetOfBlanks(1024 * 1024 * 1024)) },
    { name: "million.xlsx", what: "a workbook of a million rows", goal: "< 2 s", bytes: () => workbook(sheetOfRows(1_000_000)) },
  ];
  console.log(`lists beyond the import's bounds, each chosen in a program with ${bookSize} contacts`);
  try {
    const app = await startApp({ binary, env: frameEnv, files: { "data.json": JSON.stringify(db) } });
    try {
      await app.waitForElement("tr[data-contact-id]", 120_000);
      await waitForDaysBackup(app);
      await app.script("location.hash = '#/settings'");
      await app.waitForElement('[data-tour="settings-csv"] input[type="file"]');
      await longestFrameGap(app, 3000);
      const web = await waitUntil(() => webProcessOf(app.pid), { message: "the web process" });
      for (const list of lists) {
        const file = path.join(folder, list.name);
        const bytes = list.bytes();
        await writeFile(file, bytes);
        await refused(app, web, file, bytes.length, list.what, list.goal);
        await rm(file);
      }
    } finally {
      await app.quit();
      await app.cleanUp();
    }
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

await main();
