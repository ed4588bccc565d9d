// The book worker: reads, repairs and seals whole books off the page's
// thread (see bookJobs.ts).

import { bookWorkerLoop } from "./bookWorkerLoop";
import type { FromBookWorker, ToBookWorker } from "./protocol";

const scope = self as unknown as {
  postMessage(message: FromBookWorker, transfer?: Transferable[]): void;
  onmessage: ((event: MessageEvent<ToBookWorker>) => void) | null;
};

const receive = bookWorkerLoop((message, transfer) => scope.postMessage(message, transfer ?? []));
scope.onmessage = (event) => receive(event.data);
