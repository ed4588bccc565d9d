export const invalidImageMessage = "Ungültiges Bildformat";

/** A photo's data URL that cannot be decoded. Nothing has been written. */
export class ImageDecodeError extends Error {
  override name = "ImageDecodeError";
}

/** The bytes a data URL carries: everything after its first comma, read as
 * Base64. Blanks, tabs and line breaks are skipped and missing padding is
 * accepted; the media type is not looked at. */
export function dataUrlBytes(dataUrl: string): Uint8Array {
  const comma = dataUrl.indexOf(",");
  if (comma < 0) throw new ImageDecodeError(invalidImageMessage);
  let binary: string;
  try {
    binary = atob(dataUrl.slice(comma + 1));
  } catch (error) {
    throw new ImageDecodeError(error instanceof Error ? error.message : String(error));
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
