// The history page in the real program (PELLAVO_BINARY, default
// build/pellavo_e2e) with a full log of about 20 MiB, under a display
// (xvfb-run -a node bench/history-page.program.mjs). Prints the time from
// opening the page to its first rows, the time to open one entry, and how
// the list grows as it is scrolled to its end.

import path from "node:path";
import { startApp } from "../e2e/harness.mjs";

process.env.PELLAVO_BINARY ??= path.join(path.dirname(new URL(import.meta.url).pathname), "../build/pellavo_e2e");
const stamp = "2024-05-01T08:00:00.000Z";
const contacts = Array.from({ length: 2000 }, (_, i) => ({ id: `c${i}`, firstName: `Vor${i}`, lastName: `Nach${i}`, email: `p${i}@example.org`, notes: "x".repeat(600), archived: false, createdAt: stamp, updatedAt: stamp }));
const db = { version: 3, contacts, groups: [], events: [], distinctPersons: [] };
const lines = [];
let bytes = 0;
for (let i = 0; bytes < 19.5 * 1048576; i++) {
  const c = contacts[i % contacts.length];
  const at = new Date(Date.UTC(2026, 0, 1) + i * 36 * 60_000).toISOString();
  const line = JSON.stringify({ id: `e${i}`, at, label: `Kontakt „${c.firstName} ${c.lastName}“ bearbeitet`, changes: [{ kind: "contact", id: c.id, before: c, after: { ...c, phone: `030 ${i}` } }] }) + "\n";
  bytes += Buffer.byteLength(line);
  lines.push(line);
}
console.log(`history page with a log of ${lines.length} entries, ${(bytes / 1048576).toFixed(1)} MiB`);
const app = await startApp({ files: { "data.json": JSON.stringify(db), "history.jsonl": lines.join("") } });
try {
  await app.waitForElement("[data-tour=nav-history]");
  // The start's own work (the log read, the day's backup) is over by then.
  await new Promise((r) => setTimeout(r, 3000));
  const t = await app.requireDriver().executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const start = performance.now();
    location.hash = "#/history";
    const poll = () => {
      const rows = document.querySelectorAll("main li").length;
      if (rows > 100) { const first = performance.now() - start; setTimeout(() => done([first, performance.now() - start, rows]), 0); }
      else setTimeout(poll, 5);
    };
    poll();`);
  console.log(`opening the page to its first rows: ${t[0].toFixed(0)} ms (${t[2]} entries drawn)`);
  const t2 = await app.requireDriver().executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const start = performance.now();
    document.querySelector("main li button").click();
    setTimeout(() => done(performance.now() - start), 0);`);
  console.log(`opening one entry: ${t2.toFixed(0)} ms`);
  for (let i = 0; i < 5; i++) {
    await app.script(`for (const el of document.querySelectorAll("*")) if (el.scrollHeight > el.clientHeight + 10 && getComputedStyle(el).overflowY !== "visible") el.scrollTop = el.scrollHeight; window.scrollTo(0, document.body.scrollHeight);`);
    await new Promise((r) => setTimeout(r, 500));
    console.log(`entries drawn after scrolling to the end ${i + 1} times: ${await app.script('return document.querySelectorAll("main section li").length')}`);
  }
} finally { await app.quit(); await app.cleanUp(); }
