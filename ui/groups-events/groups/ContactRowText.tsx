import type { Contact } from "../../model";
import { contactSubline } from "./nameOrder";
import { Avatar } from "../../shell";

/** The small avatar, the name and the line under it of one contact row. */
export function ContactRowText({ contact }: { contact: Contact }) {
  const subline = contactSubline(contact);
  return (
    <>
      <Avatar firstName={contact.firstName} lastName={contact.lastName} contactId={contact.id} size="sm" />
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-medium text-slate-900">
          {contact.firstName} {contact.lastName}
        </span>
        {subline !== undefined && <span className="block truncate text-xs text-slate-500">{subline}</span>}
      </span>
    </>
  );
}
