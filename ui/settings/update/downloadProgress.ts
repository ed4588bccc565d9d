import type { DownloadEvent } from "../../bridge/updater";

/** The whole percentage of `received` out of `total`, halves rounded up;
 * null while the total is unknown. A total announced too small never shows
 * more than 100. */
export function progressPercent(received: number, total: number): number | null {
  if (!(total > 0)) return null;
  return Math.min(100, Math.round((received / total) * 100));
}

/** Turns the updater's download events into percentages for `onProgress`.
 * Without a content length nothing is reported. */
export function trackDownloadProgress(onProgress: (percent: number) => void): (event: DownloadEvent) => void {
  let total = 0;
  let received = 0;
  return (event) => {
    if (event.event === "Started") {
      total = event.data.contentLength ?? 0;
    } else if (event.event === "Progress") {
      received += event.data.chunkLength;
      const percent = progressPercent(received, total);
      if (percent !== null) onProgress(percent);
    }
  };
}
