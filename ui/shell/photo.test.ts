// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { imageFileToJpegDataUrl, photoTargetSize } from "./photo";

// jsdom decodes no images and has no canvas: stand in for both.
let decoded: { width: number; height: number } | "error";

class FakeImage {
  naturalWidth = 0;
  naturalHeight = 0;
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  set src(_url: string) {
    queueMicrotask(() => {
      if (decoded === "error") return this.onerror?.();
      this.naturalWidth = decoded.width;
      this.naturalHeight = decoded.height;
      this.onload?.();
    });
  }
}

let context: { drawImage: ReturnType<typeof vi.fn> } | null;
let canvas: { width: number; height: number } | undefined;

beforeEach(() => {
  decoded = { width: 4000, height: 3000 };
  context = { drawImage: vi.fn() };
  canvas = undefined;
  vi.stubGlobal("Image", FakeImage);
  const getContext = function (this: HTMLCanvasElement) {
    canvas = { width: this.width, height: this.height };
    return context;
  };
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(
    getContext as unknown as typeof HTMLCanvasElement.prototype.getContext,
  );
  vi.spyOn(HTMLCanvasElement.prototype, "toDataURL").mockImplementation(
    (type?: string, quality?: unknown) => `data:${type};q=${String(quality)}`,
  );
});
afterEach(() => {
  vi.unstubAllGlobals();
});

const file = () => new File([new Uint8Array([1, 2, 3])], "foto.png", { type: "image/png" });

describe("photoTargetSize", () => {
  it.each([
    [4000, 3000, 400, 300],
    [300, 500, 240, 400],
    [200, 100, 200, 100],
    [401, 401, 400, 400],
    // Halves round up.
    [800, 5, 400, 3],
    // A sliver keeps at least one pixel instead of becoming an empty picture.
    [10000, 4, 400, 1],
  ])("%i × %i becomes %i × %i", (width, height, targetWidth, targetHeight) => {
    expect(photoTargetSize(width, height)).toEqual({ width: targetWidth, height: targetHeight });
  });
});

describe("imageFileToJpegDataUrl", () => {
  it("draws the scaled picture unfilled and encodes it as JPEG at 0.85", async () => {
    await expect(imageFileToJpegDataUrl(file())).resolves.toBe("data:image/jpeg;q=0.85");
    expect(canvas).toEqual({ width: 400, height: 300 });
    expect(context!.drawImage).toHaveBeenCalledWith(expect.any(FakeImage), 0, 0, 400, 300);
  });

  it.each([
    ["cannot be decoded", "error" as const],
    ["has no width", { width: 0, height: 300 }],
    ["has no height", { width: 300, height: 0 }],
  ])("refuses a picture that %s", async (_name, result) => {
    decoded = result;
    await expect(imageFileToJpegDataUrl(file())).rejects.toThrow(new Error("Bild konnte nicht geladen werden"));
    expect(canvas).toBeUndefined();
  });

  it("fails without a 2D context", async () => {
    context = null;
    await expect(imageFileToJpegDataUrl(file())).rejects.toThrow(new Error("Canvas context nicht verfügbar"));
  });

  it("rejects with the reader's error", async () => {
    const readError = new DOMException("Lesen fehlgeschlagen", "NotReadableError");
    vi.spyOn(FileReader.prototype, "readAsDataURL").mockImplementation(function (this: FileReader) {
      Object.defineProperty(this, "error", { value: readError });
      queueMicrotask(() => this.onerror?.(new ProgressEvent("error") as ProgressEvent<FileReader>));
    });
    await expect(imageFileToJpegDataUrl(file())).rejects.toBe(readError);
  });
});
