// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { copyToClipboard } from "./copyToClipboard";

function stubClipboard(writeText: ((text: string) => Promise<void>) | undefined) {
  Object.defineProperty(navigator, "clipboard", {
    configurable: true,
    value: writeText === undefined ? undefined : { writeText },
  });
}

function stubCopyCommand(result: boolean | Error) {
  const seen: Array<{ value: string; inPage: boolean; opacity: string; position: string }> = [];
  const execCommand = vi.fn((command: string) => {
    const area = document.querySelector("textarea");
    if (area !== null) seen.push({ value: area.value, inPage: document.body.contains(area), opacity: area.style.opacity, position: area.style.position });
    if (result instanceof Error) throw result;
    return command === "copy" && result;
  });
  Object.defineProperty(document, "execCommand", { configurable: true, value: execCommand });
  return { execCommand, seen };
}

afterEach(() => {
  Reflect.deleteProperty(navigator, "clipboard");
  Reflect.deleteProperty(document, "execCommand");
});

describe("copyToClipboard", () => {
  it("writes through the clipboard API when it works", async () => {
    const writeText = vi.fn(async () => {});
    stubClipboard(writeText);
    const { execCommand } = stubCopyCommand(false);
    await expect(copyToClipboard("a@b.de; c@d.de")).resolves.toBe(true);
    expect(writeText).toHaveBeenCalledWith("a@b.de; c@d.de");
    expect(execCommand).not.toHaveBeenCalled();
  });

  it.each([
    ["refuses", async () => Promise.reject(new DOMException("denied", "NotAllowedError"))],
    ["is missing", undefined],
  ])("falls back to the copy command when the clipboard API %s", async (_case, writeText) => {
    stubClipboard(writeText);
    const { execCommand, seen } = stubCopyCommand(true);
    await expect(copyToClipboard("a@b.de")).resolves.toBe(true);
    expect(execCommand).toHaveBeenCalledWith("copy");
    expect(seen).toEqual([{ value: "a@b.de", inPage: true, opacity: "0", position: "fixed" }]);
    expect(document.querySelector("textarea")).toBeNull();
  });

  it.each([
    ["answers false", false],
    ["throws", new Error("not supported")],
  ])("gives false when the copy command %s, and leaves no text area behind", async (_case, result) => {
    stubClipboard(undefined);
    stubCopyCommand(result);
    await expect(copyToClipboard("a@b.de")).resolves.toBe(false);
    expect(document.querySelector("textarea")).toBeNull();
  });
});
