// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { installDropGuard, installHiddenSave } from "./windowGuards";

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

describe("saving when hidden", () => {
  it("flushes only when the page becomes hidden", () => {
    const flushSave = vi.fn(async () => true);
    installHiddenSave(document, flushSave);
    const visibility = vi.spyOn(document, "visibilityState", "get");

    visibility.mockReturnValue("visible");
    document.dispatchEvent(new Event("visibilitychange"));
    expect(flushSave).not.toHaveBeenCalled();

    visibility.mockReturnValue("hidden");
    document.dispatchEvent(new Event("visibilitychange"));
    expect(flushSave).toHaveBeenCalledTimes(1);
  });
});
