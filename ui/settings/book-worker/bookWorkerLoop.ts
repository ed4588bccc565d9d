// What both the book worker and its stand-ins do with the page's messages:
// a job starts, and a read's "more" lets its next part go.

import { runBookJob, type PostToPage } from "./bookJobs";
import type { ToBookWorker } from "./protocol";

export function bookWorkerLoop(post: PostToPage): (message: ToBookWorker) => void {
  const waiting = new Map<number, () => void>();
  return (message) => {
    if (message.job === "more") {
      const resume = waiting.get(message.id);
      waiting.delete(message.id);
      resume?.();
      return;
    }
    void runBookJob(message, post, () => new Promise<void>((resolve) => waiting.set(message.id, resolve)));
  };
}
