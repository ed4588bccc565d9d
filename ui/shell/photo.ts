const longestSide = 400;
const jpegQuality = 0.85;
const decodeFailed = "Bild konnte nicht geladen werden";

function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

function decodeImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => {
      // A picture without size would come out as an empty file.
      if (image.naturalWidth === 0 || image.naturalHeight === 0) reject(new Error(decodeFailed));
      else resolve(image);
    };
    image.onerror = () => reject(new Error(decodeFailed));
    image.src = url;
  });
}

/** The target size: the longer side shrunk to at most 400 px, never enlarged,
 * and never below 1 px on either side. */
export function photoTargetSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, longestSide / Math.max(width, height));
  return {
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale)),
  };
}

/** Prepares a picked picture as a contact photo: a JPEG data URL at most
 * 400 px on its longer side. Transparent areas come out black. */
export async function imageFileToJpegDataUrl(file: Blob): Promise<string> {
  const image = await decodeImage(await readAsDataUrl(file));
  const size = photoTargetSize(image.naturalWidth, image.naturalHeight);
  const canvas = document.createElement("canvas");
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error("Canvas context nicht verfügbar");
  context.drawImage(image, 0, 0, size.width, size.height);
  return canvas.toDataURL("image/jpeg", jpegQuality);
}
