import { formatStoredTime, germanShortDate, type Contact } from "../../model";
import { Avatar } from "../../shell";
import { Button } from "../../shell/kit";
import { columnName } from "./reviewChoices";

export interface MergeColumnHeadProps {
  contact: Contact;
  sourceLabel?: string;
  onTakeAll: () => void;
}

/** The head of one record's column: who it is, where it comes from, and the
 * button that takes all of its values. */
export function MergeColumnHead({ contact, sourceLabel, onTakeAll }: MergeColumnHeadProps) {
  const created = formatStoredTime(germanShortDate, contact.createdAt);
  const origin = sourceLabel ?? (created === "" ? "" : `angelegt am ${created}`);
  return (
    <div className="flex min-w-0 flex-col gap-2 pb-1">
      <div className="flex min-w-0 items-center gap-2">
        <Avatar firstName={contact.firstName} lastName={contact.lastName} contactId={contact.id} size="sm" />
        <div className="min-w-0">
          <div className="truncate text-sm font-semibold text-slate-900">{columnName(contact)}</div>
          {origin !== "" && <div className="truncate text-xs text-slate-500">{origin}</div>}
        </div>
      </div>
      <Button variant="secondary" size="sm" className="w-full" onClick={onTakeAll}>
        Alles von hier übernehmen
      </Button>
    </div>
  );
}
