import { useEffect, useMemo, useRef, useState } from "react";
import { Plus, Users, X } from "lucide-react";
import { useTourContactRow } from "../onboarding";
import { preferPhotoReads, useDataStore } from "../store";
import { NewButton, usePrimaryAction, useUiStore } from "../shell";
import { Button, EmptyState, LiveRegion, PageHeader, SelectionCount, announce, useRescueFocusWhenHidden } from "../shell/kit";
import { BulkBar } from "./BulkBar";
import { AddToGroupsDialog, DeleteContactsDialog, RemoveFromGroupsDialog } from "./BulkDialogs";
import { ContactsTable } from "./ContactsTable";
import { ContactsToolbar } from "./ContactsToolbar";
import { GroupFilterRow } from "./GroupFilterRow";
import { NewContactDialog } from "./NewContactDialog";
import { PagingLine } from "./PagingLine";
import { renderedRows, rowAfterSelection, type RowFocusRequest } from "./rowFocus";
import { allShownSelected, someSelected, toggleAllRows } from "./selection";
import { useContactList } from "./useContactList";
import { useContactsView } from "./useContactsView";
import { useSelection } from "./useSelection";

type GroupDialog = "none" | "add" | "remove";

export function ContactsPage() {
  const contacts = useDataStore((state) => state.db.contacts);
  const groups = useDataStore((state) => state.db.groups);
  // One subscription for the photos of every row.
  const photoUrls = useDataStore((state) => state.avatarUrls);
  const bulkArchiveContacts = useDataStore((state) => state.bulkArchiveContacts);
  const bulkDeleteContacts = useDataStore((state) => state.bulkDeleteContacts);
  const bulkAddToGroups = useDataStore((state) => state.bulkAddToGroups);
  const bulkRemoveFromGroups = useDataStore((state) => state.bulkRemoveFromGroups);
  const searchWanted = useUiStore((state) => state.searchWanted);
  // The table draws only the rows near the view: the row the tour points at
  // is brought into it.
  const tourRow = useTourContactRow();

  const [view, viewActions] = useContactsView();
  const [expanded, setExpanded] = useState(false);
  const [groupDialog, setGroupDialog] = useState<GroupDialog>("none");
  const [newOpen, setNewOpen] = useState(false);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [photoFailure, setPhotoFailure] = useState<string | null>(null);
  const searchBox = useRef<HTMLInputElement>(null);
  const table = useRef<HTMLTableElement>(null);
  const [focusRow, setFocusRow] = useState<RowFocusRequest | null>(null);

  usePrimaryAction("Neuen Kontakt anlegen", () => setNewOpen(true));

  useEffect(() => {
    if (!searchWanted) return;
    useUiStore.getState().consumeSearch();
    searchBox.current?.focus();
    searchBox.current?.select();
  }, [searchWanted]);

  const list = useContactList(contacts, groups, view, expanded);
  const { positions, result, rows, inSomeGroup } = list;
  const { selection, setSelection, toggle: toggleRow, clear: clearSelection } = useSelection(result, positions);

  // A selection of tens of thousands is only listed for the action itself.
  const selectedCount = selection.size;
  const selectedIds = () => [...selection];
  // The selection never holds a contact the result lacks: with the whole
  // result shown, its size tells whether every row is in it.
  const allSelected = useMemo(
    () => (rows.length === result.length ? rows.length > 0 && selection.size === rows.length : allShownSelected(selection, rows)),
    [selection, rows, result],
  );
  const hasSelection = selectedCount > 0;
  /** Before an action on the selection: the focus goes, once it is done, to
   * the row in the user's place, the one after the rows that leave. */
  const keepPlace = (leaving: boolean) => {
    const id = rowAfterSelection(renderedRows(table.current), selection, leaving);
    setFocusRow(id === null ? null : { id, control: 0 });
  };
  // The bulk bar goes with the selection its action emptied, and the
  // focus on its button with it: the table takes the focus.
  useRescueFocusWhenHidden(hasSelection);
  const allArchived = useMemo(
    () => hasSelection && !someSelected(selection, (id) => contacts[positions.positionOf.get(id) ?? -1]?.archived !== true),
    [selection, hasSelection, contacts, positions],
  );
  const anyInGroup = useMemo(
    () => someSelected(selection, (id) => inSomeGroup()[positions.positionOf.get(id) ?? -1] === 1),
    [selection, inSomeGroup, positions],
  );
  const untouchedGroups = useMemo(() => {
    if (groupDialog !== "remove") return new Set<string>();
    return new Set(groups.filter((group) => !group.contactIds.some((id) => selection.has(id))).map((group) => group.id));
  }, [groupDialog, groups, selection]);

  const canReset = view.search !== "" || list.activeGroups.length > 0 || view.showArchived;

  return (
    <div>
      <PageHeader
        title="Kontakte"
        subtitle={`${result.length} von ${contacts.length} Kontakten`}
        actions={
          <NewButton data-tour="new-contact" label="Neuer Kontakt" onClick={() => setNewOpen(true)} />
        }
      />

      <div className="flex flex-col gap-4 px-8 py-6">
        <ContactsToolbar
          ref={searchBox}
          search={view.search}
          onSearch={viewActions.setSearch}
          showArchived={view.showArchived}
          onToggleArchived={viewActions.toggleArchived}
          canReset={canReset}
          onReset={viewActions.reset}
        />

        {list.chips.length > 0 && (
          <GroupFilterRow
            chips={list.chips}
            shown={list.shownChips}
            activeGroups={view.activeGroups}
            activeCount={list.activeGroups.length}
            showArchived={view.showArchived}
            expanded={expanded}
            onToggleExpanded={() => setExpanded((open) => !open)}
            onToggleGroup={viewActions.toggleGroup}
          />
        )}

        {/* In the page before its text, so that screen readers hear it when
            it comes. Empty, it takes back the column's gap above it; the
            strip brings the gap with it. */}
        <LiveRegion kind="alert" className="-mt-4">
          {photoFailure !== null && (
            <div className="mt-4 flex items-start gap-3 rounded-xl border border-rose-200 bg-rose-50 px-4 py-2.5 text-sm text-rose-700">
              <span className="flex-1">{photoFailure}</span>
              <button
                type="button"
                aria-label="Hinweis schließen"
                onClick={() => setPhotoFailure(null)}
                className="rounded p-0.5 hover:bg-rose-100"
              >
                <X size={14} aria-hidden="true" />
              </button>
            </div>
          )}
        </LiveRegion>

        {/* The bar comes with the selection: its count is heard through the announcer. */}
        <SelectionCount count={selectedCount} />

        {hasSelection && (
          <BulkBar
            count={selectedCount}
            allArchived={allArchived}
            anyInGroup={anyInGroup}
            onAddToGroups={() => setGroupDialog("add")}
            onRemoveFromGroups={() => setGroupDialog("remove")}
            onArchive={() => {
              // Archived rows leave the list unless it shows the archive.
              keepPlace(!view.showArchived);
              bulkArchiveContacts(selectedIds(), !allArchived);
              clearSelection();
            }}
            onDelete={() => setDeleteOpen(true)}
            onClear={clearSelection}
          />
        )}

        {result.length === 0 ? (
          contacts.length === 0 ? (
            <EmptyState
              icon={<Users size={26} aria-hidden="true" />}
              title="Noch keine Kontakte"
              description="Leg deinen ersten Kontakt an oder importiere eine CSV-Datei."
              action={
                <Button onClick={() => setNewOpen(true)}>
                  <Plus size={16} aria-hidden="true" />
                  Ersten Kontakt anlegen
                </Button>
              }
            />
          ) : (
            <EmptyState
              icon={<Users size={26} aria-hidden="true" />}
              title="Keine Kontakte passend zum Filter"
              description="Ändere die Suche oder setz den Filter zurück."
            />
          )
        ) : (
          <>
            <ContactsTable
              rows={rows}
              selection={selection}
              allSelected={allSelected}
              photoUrls={photoUrls}
              sortKey={view.sortKey}
              sortDir={view.sortDir}
              onSort={viewActions.sortBy}
              onToggleRow={toggleRow}
              onToggleAll={() => setSelection(toggleAllRows(selection, rows, positions, result, allSelected))}
              onRowsRendered={preferPhotoReads}
              revealId={tourRow}
              focusRow={focusRow}
              onFocusRowDone={() => setFocusRow(null)}
              tableRef={table}
            />
            <PagingLine
              shown={rows.length}
              total={result.length}
              onMore={viewActions.showMore}
              onAll={() => viewActions.showAll(result.length)}
              ordering={list.ordering}
            />
          </>
        )}
      </div>

      <NewContactDialog
        open={newOpen}
        knownGroups={groups}
        onClose={() => setNewOpen(false)}
        onCreated={(id, label) => {
          setFocusRow({ id, control: 1 });
          announce(label);
        }}
        onPhotoFailed={setPhotoFailure}
      />
      <AddToGroupsDialog
        open={groupDialog === "add"}
        count={selectedCount}
        onClose={() => setGroupDialog("none")}
        onConfirm={(ids, newNames) => {
          keepPlace(false);
          bulkAddToGroups(selectedIds(), { groupIds: ids, newNames });
          setGroupDialog("none");
          clearSelection();
        }}
      />
      <RemoveFromGroupsDialog
        open={groupDialog === "remove"}
        count={selectedCount}
        excludeIds={untouchedGroups}
        onClose={() => setGroupDialog("none")}
        onConfirm={(ids) => {
          keepPlace(false);
          bulkRemoveFromGroups(selectedIds(), ids);
          setGroupDialog("none");
          clearSelection();
        }}
      />
      <DeleteContactsDialog
        open={deleteOpen}
        count={selectedCount}
        onClose={() => setDeleteOpen(false)}
        onConfirm={() => {
          keepPlace(true);
          bulkDeleteContacts(selectedIds());
          clearSelection();
          setDeleteOpen(false);
        }}
      />
    </div>
  );
}
