/** The message of a caught error, or the thrown value as text. */
export function errorText(error: unknown): string {
  try {
    if (typeof error === "object" && error !== null && "message" in error) {
      const { message } = error;
      if (typeof message === "string" && message !== "") return message;
    }
    return String(error);
  } catch {
    return "Unbekannter Fehler";
  }
}
