import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PhotoReads, type LoadedPhoto } from "./photoReads";

/** Reads that wait until the test finishes them, with the files started and
 * the batches handed on. */
function scriptedReads(inFlight = 3) {
  const started: string[] = [];
  const pending = new Map<string, (url: string | undefined) => void>();
  const batches: LoadedPhoto[][] = [];
  const reads = new PhotoReads(
    (file) =>
      new Promise<string | undefined>((resolve) => {
        started.push(file);
        pending.set(file, resolve);
      }),
    (photos) => batches.push(photos),
    inFlight,
  );
  /** Ends the read of the file, with its URL or, when `missing`, none. */
  const finish = async (file: string, missing = false) => {
    pending.get(file)!(missing ? undefined : `blob:${file}`);
    pending.delete(file);
    await Promise.resolve();
    await Promise.resolve();
  };
  return { reads, started, pending, batches, finish };
}

const photos = (...ids: string[]): [string, string][] => ids.map((id) => [id, `${id}.jpg`]);

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("photo reads", () => {
  it("keep at most the cap in flight, in the order queued", async () => {
    const t = scriptedReads(3);
    t.reads.add(photos("a", "b", "c", "d", "e"));
    expect(t.started).toEqual(["a.jpg", "b.jpg", "c.jpg"]);
    await t.finish("b.jpg");
    expect(t.started).toEqual(["a.jpg", "b.jpg", "c.jpg", "d.jpg"]);
    expect(t.pending.size).toBe(3);
  });

  it("read the preferred contacts' photos next, skipping those already started", async () => {
    const t = scriptedReads(2);
    t.reads.add(photos("a", "b", "c", "d", "e", "f"));
    t.reads.prefer(["e", "a", "x", "c"]);
    await t.finish("a.jpg");
    await t.finish("b.jpg");
    expect(t.started).toEqual(["a.jpg", "b.jpg", "e.jpg", "c.jpg"]);
    // A newer preference replaces the older one.
    t.reads.prefer(["f"]);
    await t.finish("e.jpg");
    expect(t.started.at(-1)).toBe("f.jpg");
  });

  it("read the preferred contacts' photos first also when they are named before they are queued", async () => {
    const t = scriptedReads(1);
    t.reads.prefer(["c"]);
    t.reads.add(photos("a", "b", "c"));
    expect(t.started).toEqual(["c.jpg"]);
  });

  it("hand the loaded photos on in batches: at once when nothing else runs, else after a short wait", async () => {
    const t = scriptedReads(2);
    t.reads.add(photos("a", "b"));
    await t.finish("a.jpg");
    expect(t.batches).toEqual([]);
    await vi.advanceTimersByTimeAsync(50);
    expect(t.batches).toEqual([[["a", "a.jpg", "blob:a.jpg"]]]);
    await t.finish("b.jpg", true);
    expect(t.batches).toEqual([[["a", "a.jpg", "blob:a.jpg"]], [["b", "b.jpg", undefined]]]);
  });

  it("read a contact queued again with a newer file only with that file", async () => {
    const t = scriptedReads(1);
    t.reads.add(photos("a", "b"));
    t.reads.add([["b", "b-2.jpg"]]);
    await t.finish("a.jpg");
    await t.finish("b-2.jpg");
    expect(t.started).toEqual(["a.jpg", "b-2.jpg"]);
  });

  it("go on after a read that fails", async () => {
    const t = scriptedReads(1);
    const reads = new PhotoReads(
      (file) => (file === "a.jpg" ? Promise.reject(new Error("weg")) : Promise.resolve(`blob:${file}`)),
      (loaded) => t.batches.push(loaded),
      1,
    );
    reads.add(photos("a", "b"));
    await vi.advanceTimersByTimeAsync(100);
    expect(t.batches.flat()).toEqual([
      ["a", "a.jpg", undefined],
      ["b", "b.jpg", "blob:b.jpg"],
    ]);
  });
});
