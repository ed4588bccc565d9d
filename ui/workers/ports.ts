// The page's channel to a worker: a module worker, or the worker's loop run
// on the page itself.

import type { WorkerLoop } from "./protocol";

export interface WorkerPort<To> {
  post(message: To, transfer?: Transferable[]): void;
  close(): void;
}

export interface PortListener<From> {
  message(message: From): void;
  /** The worker failed as a whole; it takes no further messages. */
  failed(reason: string): void;
}

/** The reasons given when the worker says none itself. */
export interface WorkerTexts {
  /** The worker ended with an error that names nothing. */
  failed: string;
  /** A message of the worker could not be read. */
  unreadable: string;
}

export function openWorkerPort<To, From>(start: () => Worker, listener: PortListener<From>, texts: WorkerTexts): WorkerPort<To> {
  const worker = start();
  worker.onmessage = (event: MessageEvent<From>) => listener.message(event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    listener.failed(event.message || texts.failed);
  };
  worker.onmessageerror = () => listener.failed(texts.unreadable);
  return {
    post: (message, transfer = []) => worker.postMessage(message, transfer),
    close: () => worker.terminate(),
  };
}

/** The worker's loop on the page, each message to and fro delivered in a
 * task of its own, as a worker's are. Nothing is copied or handed over. */
export function openPagePort<To, From>(loop: WorkerLoop<To, From>, listener: PortListener<From>): WorkerPort<To> {
  let open = true;
  const receive = loop((answer) => setTimeout(() => open && listener.message(answer), 0));
  return {
    post: (message) => setTimeout(() => open && receive(message), 0),
    close: () => {
      open = false;
    },
  };
}
