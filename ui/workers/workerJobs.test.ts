import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { PartFlow } from "./partFlow";
import type { JobProtocol, WorkerLoop } from "./protocol";
import { WorkerJobs, type WorkerJobsOptions } from "./workerJobs";

// A small worker of its own: "count" answers with `n` parts, then its end;
// "echo" answers at once.
type To = { id: number; job: "count"; n: number } | { id: number; job: "echo"; text: string } | { id: number; job: "next" };
type From = { id: number; kind: "part"; index: number } | { id: number; kind: "end"; text: string } | { kind: "broken"; why: string };
type Next = Extract<To, { job: "next" }>;

const protocol: JobProtocol<To, From> = {
  answer: (message) =>
    message.kind === "broken" ? { is: "broken", message: message.why } : { job: message.id, is: message.kind === "part" ? "part" : "done" },
  taken: (id) => ({ id, job: "next" }),
  takenOf: (message) => (message.job === "next" ? message.id : undefined),
};

const loop: WorkerLoop<To, From> = (post) => {
  const flow = new PartFlow<To, Next>(protocol, 2);
  return (message) => {
    if (flow.took(message)) return;
    if (message.job === "echo") post({ id: message.id, kind: "end", text: message.text });
    else
      void flow
        .send(message.id, Array.from({ length: message.n }, (_, index) => index), (index) => post({ id: message.id, kind: "part", index }), true)
        .then(() => post({ id: message.id, kind: "end", text: "fertig" }));
  };
};

/** Stands in for the environment's workers: a worker that answers with the
 * loop, one that fails on its first message, or one whose answers tell it
 * is broken. */
class StandInWorker {
  static mode: "works" | "fails" | "breaks" = "works";
  static made: StandInWorker[] = [];
  static traffic: string[] = [];
  onmessage: ((event: MessageEvent<From>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  onmessageerror: ((event: MessageEvent) => void) | null = null;
  terminated = false;
  private readonly receive = loop((answer) => {
    StandInWorker.traffic.push(answer.kind === "part" ? `part ${answer.index}` : answer.kind);
    setTimeout(() => this.terminated || this.onmessage?.({ data: answer } as MessageEvent<From>), 0);
  });

  constructor() {
    StandInWorker.made.push(this);
  }

  postMessage(message: To): void {
    StandInWorker.traffic.push(message.job);
    setTimeout(() => {
      if (this.terminated) return;
      if (StandInWorker.mode === "fails") this.onerror?.({ message: "", preventDefault() {} } as ErrorEvent);
      else if (StandInWorker.mode === "breaks") this.onmessage?.({ data: { kind: "broken", why: "kaputt" } } as MessageEvent<From>);
      else this.receive(message);
    }, 0);
  }

  terminate(): void {
    this.terminated = true;
  }
}

const options: WorkerJobsOptions<To, From> = {
  protocol,
  start: () => new Worker("stand-in"),
  texts: { failed: "Der Hintergrundprozess ist ausgefallen.", unreadable: "unlesbar" },
};

let undo: () => void;
beforeEach(() => {
  const scope = globalThis as { Worker?: unknown };
  const before = scope.Worker;
  scope.Worker = StandInWorker;
  StandInWorker.mode = "works";
  StandInWorker.made = [];
  StandInWorker.traffic = [];
  undo = () => (scope.Worker = before);
});
afterEach(() => undo());

describe("WorkerJobs", () => {
  it("hands a job its parts, never more than two of them untaken, and its end once the last is taken in", async () => {
    const jobs = new WorkerJobs(options);
    const parts: number[] = [];
    const end = await jobs.request((id) => ({ id, job: "count", n: 5 }), {
      update: (answer) => {
        if (answer.kind === "part") parts.push(answer.index);
      },
    });
    expect(end).toMatchObject({ kind: "end", text: "fertig" });
    expect(parts).toEqual([0, 1, 2, 3, 4]);
    let untaken = 0;
    for (const entry of StandInWorker.traffic) {
      if (entry.startsWith("part")) untaken++;
      if (entry === "next") untaken--;
      expect(untaken).toBeLessThanOrEqual(2);
      if (entry === "end") expect(untaken).toBe(0);
    }
  });

  it("runs on the page a job the worker failed before answering, unless it handed something over", async () => {
    StandInWorker.mode = "fails";
    const jobs = new WorkerJobs({ ...options, onPage: loop });
    const handedOver = jobs.request((id) => ({ id, job: "echo", text: "weg" }), { transfer: [new ArrayBuffer(8)] });
    const kept = jobs.request((id) => ({ id, job: "count", n: 3 }));
    await expect(handedOver).rejects.toThrow("Der Hintergrundprozess ist ausgefallen.");
    await expect(kept).resolves.toMatchObject({ kind: "end", text: "fertig" });
    expect(StandInWorker.made.map((worker) => worker.terminated)).toEqual([true]);
  });

  it("fails every job under way when the worker says it is broken, and starts a new worker for the next", async () => {
    StandInWorker.mode = "breaks";
    const jobs = new WorkerJobs({ ...options, failure: (reason) => new Error(`Abgebrochen: ${reason}`) });
    const both = [jobs.request((id) => ({ id, job: "echo", text: "a" })), jobs.request((id) => ({ id, job: "echo", text: "b" }))];
    for (const job of both) await expect(job).rejects.toThrow("Abgebrochen: kaputt");
    expect(jobs.port).toBeNull();

    StandInWorker.mode = "works";
    await expect(jobs.request((id) => ({ id, job: "echo", text: "c" }))).resolves.toMatchObject({ text: "c" });
    expect(StandInWorker.made.map((worker) => worker.terminated)).toEqual([true, false]);
  });
});
