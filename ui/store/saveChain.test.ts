import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { emptyDatabase, type Database } from "../model";
import { SaveChain } from "./saveChain";

/** A database told apart by its version number alone. */
const state = (n: number): Database => ({ ...emptyDatabase(), version: n });

interface Attempt {
  version: number;
  finish(ok: boolean): void;
}

/** A chain whose saves wait until the test finishes them, with a log of
 * what was tried and what was reported. */
function scriptedChain(autoFinish?: (version: number) => boolean) {
  const attempts: Attempt[] = [];
  const reports: string[] = [];
  const chain = new SaveChain({
    save: (db) =>
      new Promise<void>((resolve, reject) => {
        const finish = (ok: boolean) => (ok ? resolve() : reject(`„data.json.tmp“ konnte nicht geschrieben werden: kaputt ${db.version}`));
        attempts.push({ version: db.version, finish });
        if (autoFinish) finish(autoFinish(db.version));
      }),
    saved: () => reports.push("saved"),
    failed: (message) => reports.push(message),
  });
  const tried = () => attempts.map((attempt) => attempt.version);
  return { chain, attempts, reports, tried };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
});

describe("the save chain", () => {
  it("folds a burst of changes into one save of the last state, 400 ms after it", async () => {
    const { chain, tried } = scriptedChain(() => true);
    chain.schedule(state(1));
    await vi.advanceTimersByTimeAsync(100);
    chain.schedule(state(2));
    await vi.advanceTimersByTimeAsync(100);
    chain.schedule(state(3));
    await vi.advanceTimersByTimeAsync(399);
    expect(tried()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(tried()).toEqual([3]);
  });

  it("writes a change made during a running save after that save, and never an overtaken state", async () => {
    const { chain, attempts, tried } = scriptedChain();
    chain.schedule(state(1));
    void chain.flush();
    await vi.advanceTimersByTimeAsync(0);
    expect(tried()).toEqual([1]);

    chain.schedule(state(2));
    chain.schedule(state(3));
    const closing = chain.flush();
    await vi.advanceTimersByTimeAsync(0);
    expect(tried()).toEqual([1]);

    attempts[0].finish(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(tried()).toEqual([1, 3]);
    attempts[1].finish(true);
    await expect(closing).resolves.toBe(true);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(tried()).toEqual([1, 3]);
  });

  it("completes a flush before any change with true and writes nothing", async () => {
    const { chain, tried } = scriptedChain(() => true);
    await expect(chain.flush()).resolves.toBe(true);
    expect(tried()).toEqual([]);
  });

  it("retries every 2 seconds with the newest state until a save succeeds", async () => {
    let diskOk = false;
    const { chain, tried, reports } = scriptedChain(() => diskOk);
    chain.schedule(state(1));
    await expect(chain.flush()).resolves.toBe(false);
    expect(reports).toEqual(["„data.json.tmp“ konnte nicht geschrieben werden: kaputt 1"]);

    await vi.advanceTimersByTimeAsync(1999);
    expect(tried()).toEqual([1]);
    await vi.advanceTimersByTimeAsync(1);
    expect(tried()).toEqual([1, 1]);
    expect(reports).toHaveLength(2);

    // A newer change while the disk still fails: the next attempt takes it.
    chain.schedule(state(2));
    await vi.advanceTimersByTimeAsync(400);
    expect(tried()).toEqual([1, 1, 2]);
    diskOk = true;
    await vi.advanceTimersByTimeAsync(2000);
    expect(tried()).toEqual([1, 1, 2, 2]);
    expect(reports.at(-1)).toBe("saved");
    await expect(chain.flush()).resolves.toBe(true);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(tried()).toEqual([1, 1, 2, 2]);
  });

  it("does not write a failed state again when a newer one already waits in the chain", async () => {
    const { chain, attempts, tried, reports } = scriptedChain();
    chain.schedule(state(1));
    void chain.flush();
    await vi.advanceTimersByTimeAsync(0);
    chain.schedule(state(2));
    const second = chain.flush();

    attempts[0].finish(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(tried()).toEqual([1, 2]);
    attempts[1].finish(true);
    await expect(second).resolves.toBe(true);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(tried()).toEqual([1, 2]);
    expect(reports).toEqual(["„data.json.tmp“ konnte nicht geschrieben werden: kaputt 1", "saved"]);
  });

  it("does not write a failed state again when a newer one is pending", async () => {
    const { chain, attempts, tried } = scriptedChain();
    chain.schedule(state(1));
    void chain.flush();
    await vi.advanceTimersByTimeAsync(0);
    chain.schedule(state(2));
    attempts[0].finish(false);
    await vi.advanceTimersByTimeAsync(400);
    expect(tried()).toEqual([1, 2]);
    attempts[1].finish(true);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(tried()).toEqual([1, 2]);
  });
});
