// The channel to the import's worker.

import type { FromWorker, ToWorker } from "./protocol";

export interface WorkerPort {
  post(message: ToWorker, transfer?: Transferable[]): void;
  close(): void;
}

export interface PortListener {
  message(message: FromWorker): void;
  /** The worker failed as a whole; it takes no further messages. */
  failed(reason: string): void;
}

export function openWorkerPort(listener: PortListener): WorkerPort {
  const worker = new Worker(new URL("./import.worker.ts", import.meta.url), { type: "module", name: "import" });
  worker.onmessage = (event: MessageEvent<FromWorker>) => listener.message(event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    listener.failed(event.message || "Der Hintergrundprozess des Imports ist ausgefallen.");
  };
  worker.onmessageerror = () => listener.failed("Eine Nachricht des Imports ließ sich nicht lesen.");
  return {
    post: (message, transfer = []) => worker.postMessage(message, transfer),
    close: () => worker.terminate(),
  };
}
