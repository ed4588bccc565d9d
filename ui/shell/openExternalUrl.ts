/** Opens a link (for example a mailto: link) with the system's default
 * handler. Never rejects: a failure only reaches the console. */
export async function openExternalUrl(url: string): Promise<void> {
  try {
    const { openUrl } = await import("../bridge/opener");
    await openUrl(url);
  } catch (error) {
    console.error("Link konnte nicht geöffnet werden:", url, error);
  }
}
