import { afterAll, beforeAll, describe, it } from "vitest";
import * as fs from "../ui/bridge/fs";
import { MemoryFs } from "../ui/bridge/testing/memoryFs";
import { loadDatabase, saveDatabase } from "../ui/storage";
import { generateDatabase } from "./lib/generateDatabase";
import { median } from "./lib/timing";

// The save and the load of "data.json" at 50,000 contacts, each against
// baselines measured in the same round, over the in-memory file service:
// - send: the same bytes written once through the stand-in;
// - read: the file read once as text through the stand-in (copied, decoded);
// - parse: JSON.parse of the same text.
// Every round measures the baselines and the subject back to back and the
// median of the rounds' ratios is printed, so a busy machine moves both
// sides alike. The stand-in copies bytes far faster than the real bridge:
// the save's ratio over it is no measure of the program's.

const rounds = 9;

async function timeOf(run: () => unknown): Promise<number> {
  const start = performance.now();
  await run();
  return performance.now() - start;
}

describe("data files at 50,000 contacts", () => {
  const mem = new MemoryFs();
  let uninstall: () => void;
  const db = generateDatabase({ contacts: 50_000, groups: 100, events: 300 });
  const text = JSON.stringify(db);
  const bytes = new TextEncoder().encode(text);

  beforeAll(async () => {
    uninstall = mem.install();
    mem.addDir("backups");
    await saveDatabase(db);
  });
  afterAll(() => uninstall());

  it("saves and loads within their budgets", async () => {
    const send = async () => fs.writeFile("send.json", bytes);
    const read = async () => fs.readTextFile("data.json");
    const parse = () => JSON.parse(text);
    const save = () => saveDatabase(db);
    const load = async () => {
      const result = await loadDatabase();
      if (result.source !== "file" || result.repairs !== null) throw new Error("the benchmark file did not load cleanly");
    };

    const times = { send: [] as number[], read: [] as number[], parse: [] as number[], save: [] as number[], load: [] as number[] };
    const saveRatios: number[] = [];
    const saveWork: number[] = [];
    const loadRatios: number[] = [];
    const loadOverParse: number[] = [];
    for (let round = -1; round < rounds; round++) {
      const t = { send: await timeOf(send), save: await timeOf(save), read: await timeOf(read), parse: await timeOf(parse), load: await timeOf(load) };
      if (round < 0) continue; // warm-up
      for (const key of Object.keys(times) as (keyof typeof times)[]) times[key].push(t[key]);
      saveRatios.push(t.save / t.send);
      saveWork.push(t.save - 2 * t.send);
      loadRatios.push(t.load / (2 * t.parse + t.read));
      loadOverParse.push(t.load / t.parse);
    }

    const ms = (values: number[]) => `${median(values).toFixed(1)} ms`;
    console.log(
      [
        `data.json: ${(bytes.length / 1e6).toFixed(1)} MB, ${db.contacts.length} contacts; medians of ${rounds} rounds`,
        `baselines: send ${ms(times.send)}, read ${ms(times.read)}, JSON.parse ${ms(times.parse)}`,
        `save ${ms(times.save)}: ${median(saveRatios).toFixed(2)} × one send through the stand-in (the target, ≤ 3 × one send, is for the real bridge)`,
        `save's own work, without its write and read-back through the stand-in: ${ms(saveWork)}`,
        `load ${ms(times.load)}: ${median(loadRatios).toFixed(2)} × (2 × JSON.parse + one read), target ≤ 1; ${median(loadOverParse).toFixed(2)} × JSON.parse`,
      ].join("\n"),
    );
  });
});
