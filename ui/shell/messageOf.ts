/** The message of a caught error, for showing; any other thrown value as
 * text. */
export function messageOf(error: unknown): string {
  return error instanceof Error || error instanceof DOMException ? error.message : String(error);
}
