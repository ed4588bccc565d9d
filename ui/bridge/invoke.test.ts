import { afterEach, describe, expect, it, vi } from "vitest";
import { invokePieces, ipcTransport, setTransport } from "./invoke";

/** An answer of the host whose body arrives in the given pieces. */
function answerIn(pieces: number[][], type = "application/octet-stream"): Response {
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      for (const piece of pieces) controller.enqueue(new Uint8Array(piece));
      controller.close();
    },
  });
  return new Response(body, { status: 200, headers: { "Content-Type": type } });
}

function answerWith(response: Response): void {
  vi.stubGlobal("fetch", vi.fn(async () => response));
}

afterEach(() => {
  vi.unstubAllGlobals();
  setTransport(null);
});

describe("bytes answers", () => {
  it("come in the pieces in which they arrived when the caller asks for pieces", async () => {
    answerWith(answerIn([[1, 2], [3], [4, 5, 6]]));
    const pieces = await invokePieces("plugin:fs|read_file", { path: "a.bin" });
    expect(pieces).toEqual([new Uint8Array([1, 2]), new Uint8Array([3]), new Uint8Array([4, 5, 6])]);
  });

  it("come whole otherwise", async () => {
    answerWith(answerIn([[1, 2], [3]]));
    await expect(ipcTransport("plugin:fs|read_file", { path: "a.bin" })).resolves.toEqual(new Uint8Array([1, 2, 3]));
  });

  it("come as one piece from a transport that hands them back whole", async () => {
    setTransport(async () => new Uint8Array([7, 8]));
    await expect(invokePieces("plugin:fs|read_file", { path: "a.bin" })).resolves.toEqual([new Uint8Array([7, 8])]);
  });

  it("reject with the host's error text", async () => {
    const text = "„a.bin“ konnte nicht gelesen werden: No such file or directory (os error 2)";
    answerWith(new Response(JSON.stringify(text), { status: 400, headers: { "Content-Type": "application/json" } }));
    await expect(invokePieces("plugin:fs|read_file", { path: "a.bin" })).rejects.toBe(text);
  });
});
