import { messageOf } from "./messageOf";

/** Opens a link (for example a mailto: link) with the system's default
 * handler. Never rejects: resolves with null once the link is handed over,
 * or with the reason it could not be opened (the host's German sentence),
 * which is also logged. */
export async function openExternalUrl(url: string): Promise<string | null> {
  try {
    const { openUrl } = await import("../bridge/opener");
    await openUrl(url);
    return null;
  } catch (error) {
    console.error("Link konnte nicht geöffnet werden:", url, error);
    return messageOf(error);
  }
}
