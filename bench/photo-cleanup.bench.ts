import { afterAll, beforeAll, describe, it } from "vitest";
import { MemoryFs } from "../ui/bridge/testing/memoryFs";
import { photoNamesInText } from "../ui/storage/backupPhotos";
import { dailyBackupPhotoNames } from "../ui/storage";
import { generateDatabase } from "./lib/generateDatabase";
import { median } from "./lib/timing";

// The photo clean-up's look at the daily backups at 50,000 contacts, over the
// in-memory file service:
// - the scan of one indented backup for its photo names, against JSON.parse
//   of the same text, with the scan's longest slice between two turns of the
//   page (a slice is meant to last about 8 ms);
// - a start's look at three such backups the first time (each read and
//   scanned) and at every later start (the names noted by name and size):
//   the later one reads no backup, whatever their size.

const rounds = 5;
const backups = 3;

describe("daily backups' photo names at 50,000 contacts", () => {
  const mem = new MemoryFs();
  let uninstall: () => void;
  const db = generateDatabase({ contacts: 50_000, groups: 100, events: 300 });
  db.contacts.forEach((contact, i) => {
    if (i % 2 === 0) contact.avatarFile = `${contact.id}-m0000000.jpg`;
  });
  const text = JSON.stringify(db, null, 2);
  const photos = new Set(db.contacts.flatMap((contact) => (contact.avatarFile ? [contact.avatarFile] : []))).size;

  beforeAll(() => {
    uninstall = mem.install();
    for (let day = 1; day <= backups; day++) mem.writeText(`backups/auto-2026-01-0${day}.json`, text);
  });
  afterAll(() => uninstall());

  it("scans a backup in slices, and a later start reads none", async () => {
    const scans: number[] = [];
    const parses: number[] = [];
    const slices: number[] = [];
    for (let round = -1; round < rounds; round++) {
      let last = performance.now();
      let longest = 0;
          const pause = () =>
        new Promise<void>((resolve) => setImmediate(resolve)).then(() => {
          last = performance.now();
        });
      const watched = async () => {
        const start = performance.now();
        last = start;
        const names = await photoNamesInText(text, () => {
          longest = Math.max(longest, performance.now() - last);
          return pause();
        });
        longest = Math.max(longest, performance.now() - last);
        if (names.length !== photos) throw new Error(`found ${names.length} names of ${photos}`);
        return performance.now() - start;
      };
      const scan = await watched();
      const parseStart = performance.now();
      JSON.parse(text);
      const parse = performance.now() - parseStart;
      if (round < 0) continue;
      scans.push(scan);
      parses.push(parse);
      slices.push(longest);
    }

    mem.files.delete("backup-photos.json");
    const coldStart = performance.now();
    await dailyBackupPhotoNames();
    const cold = performance.now() - coldStart;
    const warm: number[] = [];
    for (let round = 0; round < rounds; round++) {
      const start = performance.now();
      await dailyBackupPhotoNames();
      warm.push(performance.now() - start);
    }

    const ms = (value: number) => `${value.toFixed(1)} ms`;
    console.log(
      [
        `backup: ${(text.length / 1e6).toFixed(1)} MB indented, ${db.contacts.length} contacts, ${photos} photos; medians of ${rounds} rounds`,
        `scan ${ms(median(scans))}: ${(median(scans) / median(parses)).toFixed(2)} × JSON.parse (${ms(median(parses))}) of the same text, one look that never stalls the page`,
        `the scan's longest slice: ${ms(Math.max(...slices))} at worst (median ${ms(median(slices))}); a slice is about 8 ms`,
        `${backups} backups, first start: ${ms(cold)}; every later start: ${ms(median(warm))} (${(cold / median(warm)).toFixed(0)} × less)`,
      ].join("\n"),
    );
  });
});
