import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { MemoryFs } from "../../bridge/testing/memoryFs";
import { initialTourState, useTourStore, type TourState } from "./tourStore";

let mem: MemoryFs;
let uninstall: () => void;

beforeEach(() => {
  mem = new MemoryFs();
  uninstall = mem.install();
  useTourStore.setState(initialTourState);
});

afterEach(() => uninstall());

const tour = () => useTourStore.getState();
const state = (): TourState => {
  const { phase, step, total, demoAdded, demoRemoved, startWithImport } = tour();
  return { phase, step, total, demoAdded, demoRemoved, startWithImport };
};

async function markerWrites(): Promise<number> {
  // The writes are not awaited by the store; let the stand-in answer them.
  for (let i = 0; i < 5; i++) await Promise.resolve();
  return mem.calls.filter((call) => call.command === "write_text_file" && call.args.path === "onboarding.json").length;
}

describe("TourStore", () => {
  it("starts idle at step 0", () => {
    expect(state()).toEqual({ phase: "idle", step: 0, total: 0, demoAdded: false, demoRemoved: false, startWithImport: false });
  });

  it("opens the welcome with every flag cleared", () => {
    useTourStore.setState({ demoRemoved: true, startWithImport: true, step: 4 });
    tour().openWelcome();
    expect(state()).toMatchObject({ phase: "welcome", step: 0, demoAdded: false, demoRemoved: false, startWithImport: false });
  });

  it.each([
    { from: "welcome" as const, start: () => tour().startTour(true), demoAdded: true, startWithImport: false },
    { from: "idle" as const, start: () => tour().startTour(false, true), demoAdded: false, startWithImport: true },
  ])("starts the tour from $from and writes the marker", async ({ from, start, demoAdded, startWithImport }) => {
    useTourStore.setState({ phase: from, demoRemoved: true, step: 3 });
    start();
    expect(state()).toMatchObject({ phase: "tour", step: 0, demoAdded, startWithImport, demoRemoved: false });
    expect(await markerWrites()).toBe(1);
  });

  it("steps forward to the end, back to the start, and ends with next on the last step", () => {
    tour().startTour(false);
    tour().setTotal(3);
    tour().back();
    expect(tour().step).toBe(0);
    tour().next();
    tour().next();
    expect(state()).toMatchObject({ phase: "tour", step: 2 });
    tour().back();
    expect(tour().step).toBe(1);
    tour().next();
    tour().next();
    expect(state()).toMatchObject({ phase: "done", step: 2 });
  });

  it("finish ends the tour at once, on any step", () => {
    tour().startTour(true);
    tour().setTotal(10);
    tour().next();
    tour().finish();
    expect(state()).toMatchObject({ phase: "done", step: 1, demoAdded: true });
  });

  it("without a total, next only counts on", () => {
    tour().startTour(false);
    tour().next();
    expect(state()).toMatchObject({ phase: "tour", step: 1 });
  });

  it("marks the sample data removed only after the tour", () => {
    tour().startTour(true);
    tour().markDemoRemoved();
    expect(tour().demoRemoved).toBe(false);
    tour().finish();
    tour().markDemoRemoved();
    expect(state()).toMatchObject({ phase: "done", demoAdded: false, demoRemoved: true });
  });

  it.each(["welcome", "done"] as const)("close from %s goes idle, keeps the flags and writes the marker", async (phase) => {
    useTourStore.setState({ phase, step: 5, demoRemoved: true });
    tour().close();
    expect(state()).toMatchObject({ phase: "idle", step: 0, demoRemoved: true });
    expect(await markerWrites()).toBe(1);
  });

  it("leaves a running tour alone when the welcome is asked for again or closed", async () => {
    tour().startTour(true);
    tour().setTotal(12);
    tour().next();
    const running = state();
    tour().openWelcome();
    tour().close();
    tour().startTour(false);
    tour().markDemoRemoved();
    expect(state()).toEqual(running);
    expect(await markerWrites()).toBe(1);
  });

  it("does not move while no tour runs", () => {
    tour().next();
    tour().finish();
    tour().setTotal(4);
    expect(state()).toEqual(initialTourState);
  });
});
