/** The message of an error, or its own text when it carries none: the file
 * service rejects with plain texts. */
export function errorMessage(error: unknown): string {
  if (typeof error === "object" && error !== null && typeof (error as { message?: unknown }).message === "string") {
    return (error as { message: string }).message;
  }
  return String(error);
}
