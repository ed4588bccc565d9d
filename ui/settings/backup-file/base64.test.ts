import { describe, expect, it } from "vitest";
import { base64ToBuffer, bytesToBase64 } from "./base64";

const bytesOf = (text: string) => [...new Uint8Array(base64ToBuffer(text))];

describe("bytesToBase64", () => {
  it.each([
    [[], ""],
    [[0x41], "QQ=="],
    [[0x41, 0x42], "QUI="],
    [[0x41, 0x42, 0x43], "QUJD"],
    [[0xfb, 0xff, 0xfe], "+//+"],
  ])("writes %j as %j", (bytes, text) => {
    expect(bytesToBase64(new Uint8Array(bytes))).toBe(text);
  });

  it("writes a text of many slices as one and reads it back", () => {
    const bytes = new Uint8Array(100_003);
    for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 31 + 7) & 0xff;
    const text = bytesToBase64(bytes);
    expect(text).toBe(Buffer.from(bytes).toString("base64"));
    expect(Buffer.from(base64ToBuffer(text)).equals(bytes)).toBe(true);
  });
});

describe("base64ToBuffer", () => {
  it.each([
    ["QUJD", [0x41, 0x42, 0x43]],
    ["", []],
    [" QU\tJD\n", [0x41, 0x42, 0x43]],
    ["QU\r\nJD\f", [0x41, 0x42, 0x43]],
    ["QUI", [0x41, 0x42]],
    ["QUI=", [0x41, 0x42]],
    ["QQ", [0x41]],
    ["QQ==", [0x41]],
    ["Q Q = =", [0x41]],
  ])("reads %j leniently", (text, bytes) => {
    expect(bytesOf(text)).toEqual(bytes);
  });

  it.each([
    ["a single character left over", "Q"],
    ["one padding sign short", "QQ="],
    ["padding too long", "QQ==="],
    ["padding in the middle", "QU=D"],
    ["padding after a full group", "QUJD="],
    ["the URL alphabet", "QUJ-"],
    ["a non-ASCII space", "QQ\u00a0"],
    ["a vertical tab", "QQ\v"],
    ["a letter outside ASCII", "QUJä"],
  ])("fails for %s", (_case, text) => {
    expect(() => base64ToBuffer(text)).toThrow();
  });
});
