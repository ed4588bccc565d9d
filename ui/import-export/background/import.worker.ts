// The import's worker: reads list files and plans imports off the page's
// thread (see importSession.ts).

import { ImportSession } from "./importSession";
import type { FromWorker, ToWorker } from "./protocol";

const scope = self as unknown as {
  postMessage(message: FromWorker): void;
  onmessage: ((event: MessageEvent<ToWorker>) => void) | null;
};

const session = new ImportSession((message) => scope.postMessage(message));
scope.onmessage = (event) => session.receive(event.data);
