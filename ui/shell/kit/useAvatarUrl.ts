/** The photo object URL of a contact, or undefined when there is none.
 *
 * Stands empty until the data store exists; it will then read the contact's
 * entry of the store's `avatarUrls`, so that a caller re-renders when that
 * entry changes. */
export function useAvatarUrl(contactId?: string | null): string | undefined {
  void contactId;
  return undefined;
}
