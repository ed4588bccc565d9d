import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deliverEvent } from "./events";
import { filesDropOf, filesDroppedEvent, onFilesDropped, type FilesDrop } from "./droppedFiles";
import { setTransport } from "./invoke";
import { DropHost } from "./testing/dropHost";

const text = (buffer: ArrayBuffer) => new TextDecoder().decode(buffer);

let host: DropHost;
let uninstall: () => void;
beforeEach(() => {
  host = new DropHost();
  uninstall = host.install();
});
afterEach(() => uninstall());

describe("onFilesDropped", () => {
  it("gives the dropped files with their point, each reading its bytes through its token", async () => {
    const drops: FilesDrop[] = [];
    const stop = await onFilesDropped((drop) => drops.push(drop));
    host.drop(120, 340, [
      { name: "Kontakte.csv", text: "Vorname;Nachname\nÄnne;Öz\n" },
      { name: "leer.csv", text: "" },
    ]);

    expect(drops).toHaveLength(1);
    const [drop] = drops;
    expect({ x: drop.x, y: drop.y }).toEqual({ x: 120, y: 340 });
    expect(drop.files.map(({ name, type, size }) => ({ name, type, size }))).toEqual([
      { name: "Kontakte.csv", type: "", size: 27 },
      { name: "leer.csv", type: "", size: 0 },
    ]);
    expect(text(await drop.files[0].arrayBuffer())).toBe("Vorname;Nachname\nÄnne;Öz\n");
    expect((await drop.files[1].arrayBuffer()).byteLength).toBe(0);

    await stop();
    expect(host.listening.size).toBe(0);
    host.drop(1, 1, [{ name: "b.csv", text: "b" }]);
    expect(drops).toHaveLength(1);
  });

  it("rejects with the host's text once a newer drop has replaced the file", async () => {
    const drops: FilesDrop[] = [];
    await onFilesDropped((drop) => drops.push(drop));
    host.drop(0, 0, [{ name: "a.csv", text: "a" }]);
    host.drop(0, 0, [{ name: "b.csv", text: "b" }]);
    await expect(drops[0].files[0].arrayBuffer()).rejects.toBe("Die Datei ist nicht mehr verfügbar.");
    expect(text(await drops[1].files[0].arrayBuffer())).toBe("b");
  });

  it("takes the bytes of a view into a larger buffer exactly", async () => {
    const whole = new TextEncoder().encode("xxHALLOxx");
    setTransport(async () => whole.subarray(2, 7));
    const drop = filesDropOf({ x: 0, y: 0, files: [{ name: "a.csv", size: 5, token: "t" }] });
    expect(text(await drop!.files[0].arrayBuffer())).toBe("HALLO");
  });

  it("rejects when the answer is no bytes", async () => {
    setTransport(async () => "kein Inhalt");
    const drop = filesDropOf({ x: 0, y: 0, files: [{ name: "a.csv", size: 1, token: "t" }] });
    await expect(drop!.files[0].arrayBuffer()).rejects.toBe("Die Antwort auf „plugin:drop|read_file“ sind keine Bytes.");
  });

  it.each([
    ["nothing", null],
    ["a text", "a.csv"],
    ["no point", { files: [{ name: "a.csv", size: 1, token: "t" }] }],
    ["no list", { x: 1, y: 2, files: "a.csv" }],
    ["an empty list", { x: 1, y: 2, files: [] }],
    ["only broken entries", { x: 1, y: 2, files: [null, { name: "a.csv", size: "1", token: "t" }, { name: 3 }] }],
  ])("ignores a payload with %s", async (_what, payload) => {
    const handler = vi.fn();
    const stop = await onFilesDropped(handler);
    deliverEvent(filesDroppedEvent, payload);
    expect(handler).not.toHaveBeenCalled();
    await stop();
  });

  it("keeps the good entries of a payload with broken ones", () => {
    const drop = filesDropOf({ x: 1, y: 2, files: [{ name: 1 }, { name: "a.csv", size: 1, token: "t" }] });
    expect(drop?.files.map((file) => file.name)).toEqual(["a.csv"]);
  });
});
