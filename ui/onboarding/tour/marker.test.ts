import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { MemoryFs } from "../../bridge/testing/memoryFs";
import { readOnboardingMarker, shouldShowWelcome, writeOnboardingMarker } from "./marker";

let mem: MemoryFs;
let uninstall: () => void;
let consoleError: MockInstance<typeof console.error>;

beforeEach(() => {
  mem = new MemoryFs();
  uninstall = mem.install();
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  uninstall();
  vi.useRealTimers();
  consoleError.mockRestore();
});

describe("reading the marker", () => {
  it.each([
    { name: "the written form", text: '{\n  "seenTour": 1,\n  "seenAt": "2026-01-05T10:00:00.000Z"\n}', welcome: false },
    { name: "another number and more keys", text: '{"seenTour": 0, "extra": [1]}', welcome: false },
    { name: "seenTour as a text", text: '{"seenTour": "1"}', welcome: true },
    { name: "no seenTour", text: '{"seenAt": "2026-01-05T10:00:00.000Z"}', welcome: true },
    { name: "an array", text: "[1]", welcome: true },
    { name: "null", text: "null", welcome: true },
    { name: "a number", text: "1", welcome: true },
  ])("$name: welcome $welcome", async ({ text, welcome }) => {
    mem.writeText("onboarding.json", text);
    expect(await shouldShowWelcome()).toBe(welcome);
    expect(consoleError).not.toHaveBeenCalled();
  });

  it("without the file the welcome shows, and nothing is read", async () => {
    expect(await readOnboardingMarker()).toBeNull();
    expect(await shouldShowWelcome()).toBe(true);
    expect(mem.calls.map((call) => call.command)).toEqual(["exists", "exists"]);
  });

  it("hands back the valid marker as it stands", async () => {
    mem.writeText("onboarding.json", '{"seenTour": 2, "seenAt": "x", "more": true}');
    expect(await readOnboardingMarker()).toEqual({ seenTour: 2, seenAt: "x", more: true });
  });

  it("broken JSON counts as present: no welcome, one console line", async () => {
    mem.writeText("onboarding.json", '{"seenTour": 1,');
    await expect(readOnboardingMarker()).rejects.toBeInstanceOf(SyntaxError);
    expect(await shouldShowWelcome()).toBe(false);
    expect(consoleError).toHaveBeenCalledTimes(1);
    expect(consoleError.mock.calls[0][0]).toBe("Onboarding-Status nicht lesbar:");
  });

  it.each(["exists", "read_text_file"])("a failing %s counts as present", async (command) => {
    mem.writeText("onboarding.json", '{"seenTour": 1}');
    mem.failOnce(command, "EACCES");
    expect(await shouldShowWelcome()).toBe(false);
    expect(consoleError).toHaveBeenCalledWith("Onboarding-Status nicht lesbar:", expect.stringContaining("Permission denied (os error 13)"));
  });
});

describe("writing the marker", () => {
  it("writes seenTour 1 and the time, two keys on their own lines, no final newline", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-03-01T08:30:00.123Z"));
    await writeOnboardingMarker();
    expect(mem.readText("onboarding.json")).toBe('{\n  "seenTour": 1,\n  "seenAt": "2026-03-01T08:30:00.123Z"\n}');
    expect(mem.calls).toEqual([{ command: "write_text_file", args: { path: "onboarding.json", append: false } }]);
  });

  it("replaces an older marker", async () => {
    mem.writeText("onboarding.json", "kaputt");
    await writeOnboardingMarker();
    expect(JSON.parse(mem.readText("onboarding.json")!)).toMatchObject({ seenTour: 1 });
  });

  it("a failed write is logged and resolves; the welcome comes back next time", async () => {
    mem.failOnce("write_text_file", "ENOSPC");
    await expect(writeOnboardingMarker()).resolves.toBeUndefined();
    expect(consoleError).toHaveBeenCalledWith(
      "Onboarding-Markierung nicht schreibbar:",
      "„onboarding.json“ konnte nicht geschrieben werden: No space left on device (os error 28)",
    );
    expect(await shouldShowWelcome()).toBe(true);
  });
});
