// The book worker: reads, repairs and seals whole books off the page's
// thread (see bookJobs.ts).

import { runBookJob } from "./bookJobs";
import type { FromBookWorker, ToBookWorker } from "./protocol";

const scope = self as unknown as {
  postMessage(message: FromBookWorker): void;
  onmessage: ((event: MessageEvent<ToBookWorker>) => void) | null;
};

scope.onmessage = (event) => void runBookJob(event.data, (message) => scope.postMessage(message));
