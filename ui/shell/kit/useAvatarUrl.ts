import { useDataStore } from "../../store";

/** The photo object URL of a contact from the data store, or undefined when
 * no id is given or the contact has no photo. The caller re-renders when that
 * entry changes. */
export function useAvatarUrl(contactId?: string | null): string | undefined {
  return useDataStore((state) => (contactId ? state.avatarUrls.get(contactId) : undefined));
}
