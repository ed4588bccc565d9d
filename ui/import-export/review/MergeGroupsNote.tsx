import { Users } from "lucide-react";
import { groupNamesOf, type Contact } from "../../model";
import { useDataStore } from "../../store";

/** The note that a merge loses no group or event, with the stored groups the
 * merged contact will be in. */
export function MergeGroupsNote({ contacts }: { contacts: readonly Contact[] }) {
  const groups = useDataStore((state) => state.db.groups);
  const names = groupNamesOf(contacts, groups);
  const where = names.length > 0 ? ` Der Eintrag steht danach in: ${names.join(", ")}.` : "";
  return (
    <p className="flex items-start gap-2 rounded-2xl bg-slate-50 px-4 py-3 text-sm text-slate-600">
      <Users size={16} aria-hidden="true" className="mt-0.5 shrink-0 text-slate-400" />
      <span>Gruppen und Events werden immer zusammengelegt — da geht nichts verloren.{where}</span>
    </p>
  );
}
