// Loaded on first use (a chunk of its own): import("../bridge/opener").

import { invoke } from "./invoke";

/** Opens the URL with the system's default handler. */
export async function openUrl(url: string): Promise<void> {
  await invoke("plugin:opener|open_url", { url });
}
