// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { beforeLeaveGlobal } from "../bridge/pageGlobals";
import { installDropGuard, installHiddenSave, installLeaveSave } from "./windowGuards";

installDropGuard(window);

function drag(type: "dragover" | "drop", types: string[]): Event {
  const event = new Event(type, { bubbles: true, cancelable: true });
  Object.defineProperty(event, "dataTransfer", { value: { types } });
  document.body.dispatchEvent(event);
  return event;
}

describe("drop guard", () => {
  it.each([
    { type: "dragover" as const, types: ["Files"], prevented: true },
    { type: "drop" as const, types: ["application/x-moz-file", "Files"], prevented: true },
    { type: "dragover" as const, types: ["text/plain"], prevented: false },
    { type: "drop" as const, types: ["text/uri-list"], prevented: false },
  ])("$type carrying $types: prevented $prevented", ({ type, types, prevented }) => {
    expect(drag(type, types).defaultPrevented).toBe(prevented);
  });
});

describe("saving when the page is hidden or left", () => {
  it("flushes when the page becomes hidden or goes away, not when it becomes visible", () => {
    const flushSave = vi.fn(async () => true);
    installHiddenSave(document, flushSave);
    const visibility = vi.spyOn(document, "visibilityState", "get");

    visibility.mockReturnValue("visible");
    document.dispatchEvent(new Event("visibilitychange"));
    expect(flushSave).not.toHaveBeenCalled();

    visibility.mockReturnValue("hidden");
    document.dispatchEvent(new Event("visibilitychange"));
    expect(flushSave).toHaveBeenCalledTimes(1);

    window.dispatchEvent(new Event("pagehide"));
    expect(flushSave).toHaveBeenCalledTimes(2);
  });

  it("gives the host a function that settles once the pending save is written", async () => {
    let finish: (saved: boolean) => void = () => {};
    const flushSave = vi.fn(() => new Promise<boolean>((resolve) => (finish = resolve)));
    installLeaveSave(window, flushSave);
    const before = (window as unknown as Record<string, () => Promise<boolean>>)[beforeLeaveGlobal];

    let settled = false;
    const answer = before().then((saved) => {
      settled = true;
      return saved;
    });
    await Promise.resolve();
    expect(flushSave).toHaveBeenCalledTimes(1);
    expect(settled).toBe(false);
    finish(true);
    await expect(answer).resolves.toBe(true);
  });
});
