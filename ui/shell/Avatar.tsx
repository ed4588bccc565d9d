// A contact's avatar with its stored photo: the kit's disc, fed from the data
// store.
import { useDataStore } from "../store";
import { AvatarFace, type AvatarSize } from "./kit";

/** The photo object URL of a contact from the data store, or undefined when
 * no id is given or the contact has no photo. The caller re-renders when that
 * entry changes. */
export function useAvatarUrl(contactId?: string | null): string | undefined {
  return useDataStore((state) => (contactId ? state.avatarUrls.get(contactId) : undefined));
}

export interface AvatarProps {
  firstName: string;
  lastName: string;
  contactId?: string;
  /** A given picture, even an empty one, stands in for the stored photo. */
  src?: string | null;
  size?: AvatarSize;
  className?: string;
}

export function Avatar({ firstName, lastName, contactId, src, size = "md", className }: AvatarProps) {
  const storedUrl = useAvatarUrl(src == null ? contactId : undefined);
  return <AvatarFace firstName={firstName} lastName={lastName} picture={src ?? storedUrl} size={size} className={className} />;
}
