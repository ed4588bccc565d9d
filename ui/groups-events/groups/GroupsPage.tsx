import { useMemo, useState } from "react";
import { FolderKanban, Plus } from "lucide-react";
import { activeContactIds, activeMemberCount, countPhrase } from "../../model";
import { recordedLabel, useDataStore } from "../../store";
import { NewButton, usePrimaryAction } from "../../shell";
import { Button, EmptyState, Modal, PageHeader, announce } from "../../shell/kit";
import { GroupCard } from "./GroupCard";
import { GroupForm } from "./GroupForm";
import { useNameOrderAhead } from "./nameOrder";

export function GroupsPage() {
  const groups = useDataStore((state) => state.db.groups);
  const contacts = useDataStore((state) => state.db.contacts);
  const createGroup = useDataStore((state) => state.createGroup);
  const [newOpen, setNewOpen] = useState(false);

  usePrimaryAction("Neue Gruppe anlegen", () => setNewOpen(true));

  const activeIds = useMemo(() => activeContactIds(contacts), [contacts]);
  const counts = useMemo(() => groups.map((group) => activeMemberCount(group, activeIds)), [groups, activeIds]);
  // A group's page reads all contacts in name order: made ahead in the
  // background while the groups are listed.
  useNameOrderAhead(contacts);

  return (
    <div>
      <PageHeader
        title="Gruppen"
        subtitle={countPhrase(groups.length, "Gruppe", "Gruppen")}
        actions={
          <NewButton label="Neue Gruppe" onClick={() => setNewOpen(true)} />
        }
      />

      <div className="px-8 py-6">
        {groups.length === 0 ? (
          <EmptyState
            icon={<FolderKanban size={24} aria-hidden="true" />}
            title="Noch keine Gruppen"
            description="Organisiere Kontakte in Gruppen — z. B. Familie, Team, Kunden."
            action={
              <Button onClick={() => setNewOpen(true)}>
                <Plus size={16} aria-hidden="true" />
                Erste Gruppe anlegen
              </Button>
            }
          />
        ) : (
          <div className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
            {groups.map((group, index) => (
              <GroupCard key={group.id} group={group} activeCount={counts[index]} />
            ))}
          </div>
        )}
      </div>

      <Modal open={newOpen} onClose={() => setNewOpen(false)} title="Neue Gruppe">
        <GroupForm
          onCancel={() => setNewOpen(false)}
          onSubmit={(fields) => {
            announce(recordedLabel(() => createGroup(fields)));
            setNewOpen(false);
          }}
        />
      </Modal>
    </div>
  );
}
