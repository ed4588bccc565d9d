// Host-to-page messages. The host evaluates
//   window.__PELLAVO_IPC__.emit(name, payload)      for events, and
//   window.__PELLAVO_IPC__.channel(id, message)     for channel messages
// (progress of long calls), so this module installs that object on load.

import { invoke } from "./invoke";
import { ipcReceiverGlobal, windowLabelGlobal } from "./pageGlobals";

export type EventHandler = (payload: unknown) => void;

interface IpcReceiver {
  emit(name: string, payload: unknown): void;
  channel(id: number, message: unknown): void;
}

declare global {
  interface Window {
    __PELLAVO_IPC__?: IpcReceiver;
    __PELLAVO_WINDOW_LABEL__?: string;
  }
}

const listeners = new Map<string, Map<number, EventHandler>>();
const channels = new Map<number, (message: unknown) => void>();
let nextLocalId = 1;

const receiver: IpcReceiver = {
  emit(name, payload) {
    const handlers = listeners.get(name);
    if (!handlers) return;
    for (const handler of [...handlers.values()]) handler(payload);
  },
  channel(id, message) {
    channels.get(id)?.(message);
  },
};

if (typeof window !== "undefined") window[ipcReceiverGlobal] = receiver;

/** Test hook: delivers an event as the host would. */
export function deliverEvent(name: string, payload: unknown): void {
  receiver.emit(name, payload);
}

/** Subscribes to a host event; resolves with the function that ends the
 * subscription. The host learns of the subscription, which matters for the
 * close request: while the page listens, the window is not closed directly. */
export async function listen(event: string, handler: EventHandler, target = currentWindowLabel()): Promise<() => Promise<void>> {
  const localId = nextLocalId++;
  let handlers = listeners.get(event);
  if (!handlers) {
    handlers = new Map();
    listeners.set(event, handlers);
  }
  handlers.set(localId, handler);
  let eventId: number;
  try {
    eventId = await invoke<number>("plugin:event|listen", { event, target: { kind: "Window", label: target }, handler: localId });
  } catch (error) {
    handlers.delete(localId);
    throw error;
  }
  return async () => {
    handlers.delete(localId);
    await invoke("plugin:event|unlisten", { event, eventId });
  };
}

/** A channel for messages that belong to one call (download progress).
 * Pass `id` as the call's argument; close it when the call has ended. */
export function openChannel(onMessage: (message: unknown) => void): { id: number; close(): void } {
  const id = nextLocalId++;
  channels.set(id, onMessage);
  return { id, close: () => void channels.delete(id) };
}

export function currentWindowLabel(): string {
  return (typeof window !== "undefined" && window[windowLabelGlobal]) || "main";
}
