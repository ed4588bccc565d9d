import { useMemo, useState } from "react";
import { Link, useNavigate, useParams } from "react-router-dom";
import {
  Archive,
  ArchiveRestore,
  Building2,
  Cake,
  Calendar,
  FolderPlus,
  Mail,
  MapPin,
  Pencil,
  Phone,
  Smartphone,
  Trash2,
} from "lucide-react";
import { colorClasses, formatStoredTime, germanShortDate, type Contact, type Event, type Group } from "../model";
import { recordedLabel, useDataStore } from "../store";
import { Avatar, BackLink, openExternalUrl, RecordNotFound } from "../shell";
import { Button, Card, ConfirmDialog, Modal, announce, joinClasses } from "../shell/kit";
import { addressLines, eventsOfContact, groupsOfContact, mailtoLink } from "./contactDetails";
import { ContactForm } from "./ContactForm";
import { DetailRow, DetailSection } from "./DetailSection";
import { formatBirthday } from "./formatBirthday";

interface EditContactDialogProps {
  contact: Contact;
  groups: readonly Group[];
  allGroups: readonly Group[];
  firstField: "firstName" | "groups";
  onClose: () => void;
}

function EditContactDialog({ contact, groups, allGroups, firstField, onClose }: EditContactDialogProps) {
  const updateContact = useDataStore((state) => state.updateContact);
  const setContactAvatar = useDataStore((state) => state.setContactAvatar);
  return (
    <ContactForm
      initial={contact}
      initialGroups={groups.map((group) => group.name)}
      knownGroups={allGroups}
      firstField={firstField}
      onCancel={onClose}
      onSubmit={(fields, photo, names) => {
        updateContact(contact.id, fields, names);
        if (photo.kind !== "unchanged") {
          setContactAvatar(contact.id, photo.kind === "new" ? photo.dataUrl : null).catch((error: unknown) =>
            console.error("Foto konnte nicht gespeichert werden:", error),
          );
        }
        onClose();
      }}
    />
  );
}

function GroupsCard({ contact, groups, onEdit }: { contact: Contact; groups: readonly Group[]; onEdit: () => void }) {
  return (
    <Card>
      <div className="mb-3 flex items-center justify-between">
        <h2 className="text-[11px] font-semibold uppercase tracking-wider text-slate-500">Gruppen</h2>
        <Button size="sm" variant="ghost" onClick={onEdit}>
          <FolderPlus size={14} aria-hidden="true" />
          Gruppen ändern
        </Button>
      </div>
      {groups.length === 0 ? (
        <p className="text-sm text-slate-500">
          Noch in keiner Gruppe. Mit Gruppen bündelst du Personen — als Verteiler zum Anschreiben oder einfach als Merkmal wie „Kundin“.
        </p>
      ) : (
        <>
          <div className="flex flex-wrap gap-1.5">
            {groups.map((group) => {
              const colors = colorClasses(group.color);
              return (
                <Link
                  key={group.id}
                  to={`/groups/${encodeURIComponent(group.id)}`}
                  className={joinClasses(
                    "inline-flex items-center gap-1.5 rounded-full px-2.5 py-1 text-xs font-semibold transition-transform duration-200 ease-brand hover:-translate-y-px",
                    contact.archived ? "bg-slate-100 text-slate-500" : [colors.bg, colors.text],
                  )}
                >
                  <span aria-hidden="true" className={joinClasses("h-1.5 w-1.5 rounded-full", contact.archived ? "bg-slate-400" : colors.dot)} />
                  {group.name}
                </Link>
              );
            })}
          </div>
          {contact.archived && (
            <p className="mt-3 text-xs text-slate-500">Im Archiv: taucht in diesen Gruppen nicht auf. Beim Zurückholen wieder dabei.</p>
          )}
        </>
      )}
    </Card>
  );
}

function EventsCard({ events }: { events: readonly Event[] }) {
  return (
    <Card>
      <h2 className="mb-3 text-[11px] font-semibold uppercase tracking-wider text-slate-500">Events</h2>
      <ul className="flex flex-col divide-y divide-edge-soft">
        {events.map((event) => (
          <li key={event.id}>
            <Link
              to={`/events/${encodeURIComponent(event.id)}`}
              className="flex items-center justify-between gap-3 py-2 text-sm text-slate-900 hover:text-indigo-700"
            >
              <span className="truncate font-medium">{event.name}</span>
              <span className="inline-flex shrink-0 items-center gap-1.5 text-xs text-slate-500">
                <Calendar size={13} aria-hidden="true" />
                {formatStoredTime(germanShortDate, event.eventDate)}
              </span>
            </Link>
          </li>
        ))}
      </ul>
    </Card>
  );
}

function ContactView({ contact }: { contact: Contact }) {
  const allGroups = useDataStore((state) => state.db.groups);
  const allEvents = useDataStore((state) => state.db.events);
  const toggleArchiveContact = useDataStore((state) => state.toggleArchiveContact);
  const deleteContact = useDataStore((state) => state.deleteContact);
  const navigate = useNavigate();
  /** The edit form, open on its first name or, from the groups card, on
   * its groups; null while closed. */
  const [editOn, setEditOn] = useState<"firstName" | "groups" | null>(null);
  const [deleteOpen, setDeleteOpen] = useState(false);

  const groups = useMemo(() => groupsOfContact(allGroups, contact.id), [allGroups, contact.id]);
  const events = useMemo(() => eventsOfContact(allEvents, contact.id, groups), [allEvents, contact.id, groups]);
  const address = addressLines(contact);

  return (
    <div className="mx-auto flex max-w-4xl flex-col gap-5 px-8 py-6">
      <div className="flex items-center justify-between gap-3">
        <BackLink to="/contacts">Alle Kontakte</BackLink>
        <div className="flex items-center gap-2">
          <Button size="sm" variant="secondary" onClick={() => announce(recordedLabel(() => toggleArchiveContact(contact.id)))}>
            {contact.archived ? <ArchiveRestore size={14} aria-hidden="true" /> : <Archive size={14} aria-hidden="true" />}
            {contact.archived ? "Wiederherstellen" : "Archivieren"}
          </Button>
          <Button size="sm" onClick={() => setEditOn("firstName")}>
            <Pencil size={14} aria-hidden="true" />
            Bearbeiten
          </Button>
          <Button size="sm" variant="danger" onClick={() => setDeleteOpen(true)}>
            <Trash2 size={14} aria-hidden="true" />
            Löschen
          </Button>
        </div>
      </div>

      <section data-tour="contact-card" className="flex items-center gap-5 rounded-3xl border border-edge bg-white p-6 shadow-soft">
        <Avatar size="xl" firstName={contact.firstName} lastName={contact.lastName} contactId={contact.id} />
        <div className="min-w-0">
          <h1 className="break-words font-display text-2xl font-semibold tracking-[-0.02em] text-slate-900">
            {contact.firstName} {contact.lastName}
          </h1>
          {contact.archived && (
            <span className="mt-1 inline-block rounded-full bg-slate-100 px-2 py-0.5 text-[10px] font-semibold uppercase tracking-wider text-slate-500">
              archiviert
            </span>
          )}
          {contact.company && (
            <p className="mt-1 flex items-center gap-1.5 text-sm text-slate-600">
              <Building2 size={14} aria-hidden="true" />
              {contact.company}
            </p>
          )}
        </div>
      </section>

      <div className="grid gap-5 md:grid-cols-2">
        <DetailSection title="Kommunikation">
          <DetailRow icon={Mail} label="E-Mail">
            {contact.email ? (
              <button
                type="button"
                onClick={() => void openExternalUrl(mailtoLink(contact.email ?? ""))}
                className="break-all text-left font-medium text-indigo-600 hover:underline"
              >
                {contact.email}
              </button>
            ) : (
              "—"
            )}
          </DetailRow>
          <DetailRow icon={Phone} label="Telefon">
            {contact.phone || "—"}
          </DetailRow>
          <DetailRow icon={Smartphone} label="Mobil">
            {contact.mobile || "—"}
          </DetailRow>
          <DetailRow icon={Cake} label="Geburtstag">
            {contact.birthday ? formatBirthday(contact.birthday) : "—"}
          </DetailRow>
        </DetailSection>
        <DetailSection title="Adresse">
          <DetailRow icon={MapPin} label="Anschrift">
            {address === null
              ? "—"
              : address.map((line, index) => (
                  <span key={index} className="block min-h-[1.25rem]">
                    {line}
                  </span>
                ))}
          </DetailRow>
        </DetailSection>
      </div>

      {contact.notes && (
        <Card>
          <h2 className="mb-2 text-[11px] font-semibold uppercase tracking-wider text-slate-500">Notizen</h2>
          <p className="whitespace-pre-wrap break-words text-sm text-slate-800">{contact.notes}</p>
        </Card>
      )}

      <GroupsCard contact={contact} groups={groups} onEdit={() => setEditOn("groups")} />
      {events.length > 0 && <EventsCard events={events} />}

      <Modal open={editOn !== null} onClose={() => setEditOn(null)} title="Kontakt bearbeiten" size="lg">
        <EditContactDialog
          contact={contact}
          groups={groups}
          allGroups={allGroups}
          firstField={editOn ?? "firstName"}
          onClose={() => setEditOn(null)}
        />
      </Modal>
      <ConfirmDialog
        open={deleteOpen}
        title="Kontakt wirklich löschen?"
        confirmLabel="Löschen"
        tone="danger"
        onCancel={() => setDeleteOpen(false)}
        onConfirm={() => {
          setDeleteOpen(false);
          deleteContact(contact.id);
          navigate("/contacts");
        }}
      >
        <p className="text-sm text-slate-600">Dieser Kontakt wird aus allen Gruppen und Events entfernt.</p>
      </ConfirmDialog>
    </div>
  );
}

export function ContactDetailPage() {
  const id = useParams().id ?? "";
  // Looked up when the contacts change, not at every change of the store
  // (a photo read, a notice): at 50,000 contacts the look takes a while.
  const contacts = useDataStore((state) => state.db.contacts);
  const contact = useMemo(() => contacts.find((candidate) => candidate.id === id), [contacts, id]);
  if (contact === undefined) {
    return <RecordNotFound backTo="/contacts" message="Kontakt nicht gefunden." />;
  }
  return <ContactView key={contact.id} contact={contact} />;
}
