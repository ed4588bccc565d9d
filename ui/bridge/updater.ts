import { openChannel } from "./events";
import { invoke } from "./invoke";

export interface UpdateInfo {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string;
  body?: string;
  rawJson: Record<string, unknown>;
}

export type DownloadEvent =
  | { event: "Started"; data: { contentLength?: number } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

/** Asks the update endpoint; null when no newer version is offered. */
export function check(): Promise<UpdateInfo | null> {
  return invoke<UpdateInfo | null>("plugin:updater|check");
}

/** Downloads the update, verifies its signature and installs it. */
export async function downloadAndInstall(rid: number, onEvent?: (event: DownloadEvent) => void): Promise<void> {
  const channel = openChannel((message) => onEvent?.(message as DownloadEvent));
  try {
    await invoke("plugin:updater|download_and_install", { rid, onEvent: channel.id });
  } finally {
    channel.close();
  }
}
