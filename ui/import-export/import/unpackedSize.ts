// How large a workbook is once unpacked, found before the workbook reader
// unpacks it: a ZIP container says the size of each entry in its directory
// and again in front of the entry's data.

const endOfDirectory = 0x06054b50;
const directoryEntry = 0x02014b50;
const localEntry = 0x04034b50;
const damaged = "Die Arbeitsmappe ist beschädigt: ihr Inhaltsverzeichnis ist unvollständig.";

class Bytes {
  private readonly view: DataView;

  constructor(readonly bytes: Uint8Array) {
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }

  has(at: number, length: number): boolean {
    return at >= 0 && at + length <= this.bytes.length;
  }

  u16(at: number): number {
    if (!this.has(at, 2)) throw new Error(damaged);
    return this.view.getUint16(at, true);
  }

  u32(at: number): number {
    if (!this.has(at, 4)) throw new Error(damaged);
    return this.view.getUint32(at, true);
  }

  u64(at: number): number {
    return this.u32(at) + this.u32(at + 4) * 2 ** 32;
  }
}

/** The uncompressed size in an entry's ZIP64 extra field, the first of its
 * values; nothing without such a field. */
function zip64Size(bytes: Bytes, extraStart: number, extraLength: number): number | undefined {
  for (let at = extraStart; at + 4 <= extraStart + extraLength; ) {
    const id = bytes.u16(at);
    const length = bytes.u16(at + 2);
    if (id === 0x0001) {
      if (length < 8) throw new Error(damaged);
      return bytes.u64(at + 4);
    }
    at += 4 + length;
  }
  return undefined;
}

/** How many bytes the deflated data from `start` on unpacks to, as far as
 * the end of its stream (as the workbook reader unpacks it, whatever the
 * entry's packed size); Infinity once it is more than `limit`, which is not
 * counted further. */
async function inflatedLength(bytes: Uint8Array, start: number, limit: number): Promise<number> {
  const stream = new Blob([bytes.subarray(start) as BlobPart]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
  const reader = stream.getReader();
  let length = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return length;
      length += value.byteLength;
      if (length > limit) return Infinity;
    }
  } catch {
    // Data after the end of the deflated stream, or damaged data: what came
    // out before it is what the reader would unpack.
    return length;
  } finally {
    void reader.cancel().catch(() => {});
  }
}

/** The bytes a ZIP container's entries take unpacked, as the workbook
 * reader would unpack them: it reads the entries that the last directory
 * of the file lists, each at the place the directory gives, and unpacks
 * each into as many bytes as the entry's own header says. An entry whose
 * header says no size (its size follows its data) it unpacks without any
 * bound, so such an entry is unpacked here to count its bytes, up to
 * `limit`. Gives Infinity once such an entry is known to take more than
 * that. */
export async function unpackedZipBytes(contents: Uint8Array, limit: number): Promise<number> {
  const bytes = new Bytes(contents);
  let end = contents.length - 4;
  while (end >= 0 && bytes.u32(end) !== endOfDirectory) end--;
  if (end < 0) throw new Error(damaged);
  const entries = bytes.u16(end + 8);
  let at = bytes.u32(end + 16);
  let total = 0;
  for (let i = 0; i < entries && total <= limit; i++) {
    if (bytes.u32(at) !== directoryEntry) throw new Error(damaged);
    const nameLength = bytes.u16(at + 28);
    const extraLength = bytes.u16(at + 30);
    const commentLength = bytes.u16(at + 32);
    const local = bytes.u32(at + 42);
    const directoryZip64 = zip64Size(bytes, at + 46 + nameLength, extraLength);
    at += 46 + nameLength + extraLength + commentLength;

    if (bytes.u32(local) !== localEntry) throw new Error(damaged);
    const method = bytes.u16(local + 8);
    const localNameLength = bytes.u16(local + 26);
    const localExtraLength = bytes.u16(local + 28);
    let size = bytes.u32(local + 22);
    // The sizes of the ZIP64 fields count as soon as the entry has any
    // extra field, the directory's over the entry's own.
    if (localExtraLength > 0) size = directoryZip64 || zip64Size(bytes, local + 30 + localNameLength, localExtraLength) || size;
    if (size === 0 && method === 8) size = await inflatedLength(contents, local + 30 + localNameLength + localExtraLength, limit - total);
    total += size;
  }
  return total;
}
