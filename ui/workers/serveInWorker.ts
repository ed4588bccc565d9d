// The worker's end of the channel: the page's messages go to the worker's
// loop, and its answers to the page.

import type { WorkerLoop } from "./protocol";

export function serveInWorker<To, From>(loop: WorkerLoop<To, From>): void {
  const scope = self as unknown as {
    postMessage(message: From, transfer: Transferable[]): void;
    onmessage: ((event: MessageEvent<To>) => void) | null;
  };
  const receive = loop((message, transfer = []) => scope.postMessage(message, transfer));
  scope.onmessage = (event) => receive(event.data);
}
