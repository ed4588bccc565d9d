import { useMemo, useState } from "react";
import { useNavigate, useParams } from "react-router-dom";
import { Pencil, Plus, Trash2 } from "lucide-react";
import { colorClasses, countPhrase, type Contact, type Group } from "../../model";
import { useDataStore } from "../../store";
import { BackLink, RecordNotFound, useWorkedOut } from "../../shell";
import { Button, ConfirmDialog, EmptyState, Modal, PageHeader, joinClasses } from "../../shell/kit";
import { ExportBar, groupFileSlug } from "../../import-export";
import { ContactPicker } from "./ContactPicker";
import { GroupForm } from "./GroupForm";
import { archiveNote, groupMembersSteps, isLargeGroup } from "./groupMembers";
import { MemberList } from "./MemberList";
import { useContactsByName, useNameOrderAhead } from "./nameOrder";
import { emptySelection, keptSelection, selectedIds, toggledSelection, type OrderedSelection } from "./orderedSelection";

type OpenDialog = "edit" | "add" | "delete" | null;

const noMembers: Contact[] = [];
const noIds: ReadonlySet<string> = new Set();

export function GroupDetailPage() {
  const id = useParams().id ?? "";
  const group = useDataStore((state) => state.db.groups.find((candidate) => candidate.id === id));
  if (group === undefined) {
    return <RecordNotFound backTo="/groups" message="Gruppe nicht gefunden." />;
  }
  // Another group starts with closed dialogs and an empty selection.
  return <GroupView key={group.id} group={group} />;
}

function GroupView({ group }: { group: Group }) {
  const contacts = useDataStore((state) => state.db.contacts);
  const updateGroup = useDataStore((state) => state.updateGroup);
  const deleteGroup = useDataStore((state) => state.deleteGroup);
  const addContactsToGroup = useDataStore((state) => state.addContactsToGroup);
  const removeContactFromGroup = useDataStore((state) => state.removeContactFromGroup);
  const bulkRemoveFromGroups = useDataStore((state) => state.bulkRemoveFromGroups);
  const navigate = useNavigate();

  const [dialog, setDialog] = useState<OpenDialog>(null);
  const [ticked, setTicked] = useState<OrderedSelection>(emptySelection);

  // A large group's members are read off the order of all contacts, which
  // may still be being made in the background when the page opens.
  const large = isLargeGroup(group, contacts);
  const byName = useContactsByName(large ? contacts : null);
  // The picker of "Mitglieder hinzufügen" reads it too.
  useNameOrderAhead(contacts);
  // Over a long contact list the members are picked in slices; meanwhile
  // the members last picked stay on show.
  const picked = useWorkedOut(groupMembersSteps, large && byName === null ? null : [group, contacts, byName], contacts.length);
  const listed = picked?.value ?? null;
  const members = listed?.members ?? noMembers;
  const restingCount = listed?.restingCount ?? 0;
  // Made only while somebody is ticked: a group of tens of thousands would
  // pay for it at every render.
  const anyTicked = ticked.size > 0;
  const memberIds = useMemo(() => (anyTicked ? new Set(members.map((contact) => contact.id)) : null), [members, anyTicked]);
  // Whoever has left the shown members since being ticked is selected no more.
  const selection = useMemo(() => (memberIds === null ? ticked : keptSelection(ticked, (id) => memberIds.has(id))), [ticked, memberIds]);
  const adding = dialog === "add";
  const allMemberIds = useMemo(() => (adding ? new Set(group.contactIds) : noIds), [adding, group.contactIds]);

  const closeDialog = () => setDialog(null);
  const colors = colorClasses(group.color);
  const note = archiveNote(restingCount);

  return (
    <div>
      <PageHeader
        title={group.name}
        subtitle={group.description ?? (listed === null ? undefined : countPhrase(members.length, "Kontakt", "Kontakte"))}
        actions={
          <>
            <Button variant="secondary" size="sm" onClick={() => setDialog("edit")}>
              <Pencil size={14} aria-hidden="true" />
              Bearbeiten
            </Button>
            <Button variant="danger" size="sm" onClick={() => setDialog("delete")}>
              <Trash2 size={14} aria-hidden="true" />
              Löschen
            </Button>
          </>
        }
      />

      <div className="flex flex-col gap-4 px-8 py-6">
        <div className="flex flex-wrap items-center justify-between gap-3">
          <div className="flex flex-wrap items-center gap-3">
            <BackLink to="/groups">Alle Gruppen</BackLink>
            <span
              className={joinClasses(
                "inline-flex items-center gap-1.5 rounded-full px-2.5 py-0.5 text-xs font-medium",
                colors.bg,
                colors.text,
              )}
            >
              <span aria-hidden="true" className={joinClasses("h-2 w-2 rounded-full", colors.dot)} />
              {group.color}
            </span>
            {note !== null && <span className="text-xs text-slate-500">{note}</span>}
          </div>
          <div className="flex flex-wrap items-center gap-2">
            <ExportBar contacts={members} fileBase={`gruppe-${groupFileSlug(group.name)}`} subject={group.name} />
            <Button size="sm" onClick={() => setDialog("add")}>
              <Plus size={14} aria-hidden="true" />
              Mitglieder hinzufügen
            </Button>
          </div>
        </div>

        {listed === null ? (
          <p role="status" aria-busy="true" className="rounded-2xl border border-edge bg-white px-4 py-6 text-center text-sm text-slate-500 shadow-soft">
            Mitglieder werden geladen …
          </p>
        ) : members.length === 0 ? (
          <EmptyState
            title={restingCount > 0 ? "Alle im Archiv" : "Noch keine Mitglieder"}
            description={
              restingCount > 0
                ? "Sie stehen wieder hier, sobald du sie zurückholst."
                : "Füge Kontakte zu dieser Gruppe hinzu."
            }
            action={
              <Button onClick={() => setDialog("add")}>
                <Plus size={16} aria-hidden="true" />
                Mitglieder auswählen
              </Button>
            }
          />
        ) : (
          <MemberList
            members={members}
            selection={selection}
            onToggle={(contactId) => setTicked(toggledSelection(selection, contactId))}
            onRemove={(contactId) => removeContactFromGroup(group.id, contactId)}
            onRemoveSelected={() => {
              bulkRemoveFromGroups(selectedIds(selection), [group.id]);
              setTicked(emptySelection);
            }}
            onClearSelection={() => setTicked(emptySelection)}
          />
        )}
      </div>

      <Modal open={dialog === "edit"} onClose={closeDialog} title="Gruppe bearbeiten">
        <GroupForm
          initial={group}
          onCancel={closeDialog}
          onSubmit={(fields) => {
            updateGroup(group.id, fields);
            closeDialog();
          }}
        />
      </Modal>

      <Modal open={dialog === "add"} onClose={closeDialog} title="Mitglieder hinzufügen" size="lg">
        <ContactPicker
          excludeIds={allMemberIds}
          onCancel={closeDialog}
          onConfirm={(ids) => {
            addContactsToGroup(group.id, ids);
            closeDialog();
          }}
        />
      </Modal>

      <ConfirmDialog
        open={dialog === "delete"}
        title="Gruppe wirklich löschen?"
        confirmLabel="Löschen"
        tone="danger"
        onCancel={closeDialog}
        onConfirm={() => {
          closeDialog();
          deleteGroup(group.id);
          navigate("/groups");
        }}
      >
        <p className="text-sm text-slate-600">Die Gruppe wird entfernt, die Kontakte darin bleiben.</p>
      </ConfirmDialog>
    </div>
  );
}
