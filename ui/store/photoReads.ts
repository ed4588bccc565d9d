// Reading photo files a few at a time: a book with thousands of photos would
// otherwise put one bridge call per photo in flight at once, and the photos
// the list shows would wait behind all the others. The list names the
// contacts it shows; their photos are read first.

/** Contact id, photo file name, and the display URL or nothing. */
export type LoadedPhoto = [string, string, string | undefined];

const photoReadsInFlight = 12;
/** Loaded photos are handed on in batches of this size, or when no further
 * read is running, or this long after the first of a batch arrived. */
const batchSize = 24;
const batchWaitMs = 50;

export class PhotoReads {
  /** Photos to read, in the order they were queued. */
  private queue: [string, string][] = [];
  private next = 0;
  /** Contact id → photo file, for every queued photo not yet started. */
  private waiting = new Map<string, string>();
  private preferred: string[] = [];
  private running = 0;
  private loaded: LoadedPhoto[] = [];
  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly read: (file: string) => Promise<string | undefined>,
    private readonly deliver: (photos: LoadedPhoto[]) => void,
    private readonly inFlight = photoReadsInFlight,
  ) {}

  /** Queues photos to read; a contact queued again is read with its newer file. */
  add(photos: readonly [string, string][]): void {
    for (const [id, file] of photos) {
      if (this.waiting.get(id) === file) continue;
      this.waiting.set(id, file);
      this.queue.push([id, file]);
    }
    this.pump();
  }

  /** The contacts whose photos are read before all others waiting, now or
   * once queued; replaces the ones named before. */
  prefer(ids: readonly string[]): void {
    this.preferred = ids.slice();
    this.pump();
  }

  private take(): [string, string] | undefined {
    for (const id of this.preferred) {
      const file = this.waiting.get(id);
      if (file !== undefined) {
        this.waiting.delete(id);
        return [id, file];
      }
    }
    while (this.next < this.queue.length) {
      const [id, file] = this.queue[this.next++];
      if (this.waiting.get(id) === file) {
        this.waiting.delete(id);
        return [id, file];
      }
    }
    this.queue = [];
    this.next = 0;
    return undefined;
  }

  private pump(): void {
    while (this.running < this.inFlight) {
      const photo = this.take();
      if (photo === undefined) break;
      this.running++;
      const [id, file] = photo;
      void this.read(file)
        .catch(() => undefined)
        .then((url) => {
          this.running--;
          this.loaded.push([id, file, url]);
          this.pump();
          if (this.running === 0 || this.loaded.length >= batchSize) this.flush();
          else this.timer ??= setTimeout(() => this.flush(), batchWaitMs);
        });
    }
  }

  private flush(): void {
    clearTimeout(this.timer);
    this.timer = undefined;
    if (this.loaded.length === 0) return;
    const photos = this.loaded;
    this.loaded = [];
    this.deliver(photos);
  }
}
