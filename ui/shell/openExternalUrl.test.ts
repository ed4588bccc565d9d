import { afterEach, describe, expect, it, vi } from "vitest";
import { setTransport, type InvokeArgs } from "../bridge/invoke";
import { openExternalUrl } from "./openExternalUrl";

afterEach(() => setTransport(null));

describe("openExternalUrl", () => {
  it("asks the host to open the URL with the default handler", async () => {
    const calls: Array<[string, InvokeArgs]> = [];
    setTransport(async (command, args) => {
      calls.push([command, args]);
      return null;
    });
    await expect(openExternalUrl("mailto:anna@example.org")).resolves.toBeNull();
    expect(calls).toEqual([["plugin:opener|open_url", { url: "mailto:anna@example.org" }]]);
  });

  it("resolves with the host's sentence, and logs it, when the host refuses", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    setTransport(async () => {
      throw "Nicht erlaubt: URL liegt außerhalb des Bereichs.";
    });
    await expect(openExternalUrl("https://example.org")).resolves.toBe("Nicht erlaubt: URL liegt außerhalb des Bereichs.");
    expect(log).toHaveBeenCalledWith(
      "Link konnte nicht geöffnet werden:",
      "https://example.org",
      "Nicht erlaubt: URL liegt außerhalb des Bereichs.",
    );
  });
});
