// Standard Base64 (RFC 4648 alphabet, "=" padding) through the web
// platform's own conversion, in slices so that a database of many megabytes
// never goes through one call's argument list.

const sliceBytes = 0x2000;

/** The standard Base64 text of the bytes, with padding. */
export function bytesToBase64(bytes: Uint8Array): string {
  const pieces: string[] = [];
  for (let start = 0; start < bytes.length; start += sliceBytes) {
    pieces.push(String.fromCharCode.apply(null, bytes.subarray(start, start + sliceBytes) as unknown as number[]));
  }
  return btoa(pieces.join(""));
}

/** The bytes of a Base64 text. As lenient as the platform: ASCII whitespace
 * is skipped and the padding may be missing; anything else malformed fails. */
export function base64ToBuffer(text: string): ArrayBuffer {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes.buffer;
}
