import { useMemo, useState } from "react";
import { useNavigate, useParams } from "react-router-dom";
import { Calendar, MapPin, Pencil, Trash2, Users } from "lucide-react";
import { activeContactIds, formatStoredTime, germanShortDate, type Event } from "../../model";
import { contactDisplayName, useDataStore } from "../../store";
import { BackLink, RecordNotFound } from "../../shell";
import { Button, Card, ConfirmDialog, Modal, PageHeader, announce } from "../../shell/kit";
import { GroupPicker } from "../../contacts";
import { ContactPicker, useNameOrderAhead } from "../groups";
import { EventForm } from "./EventForm";
import { EventGroupsSection } from "./EventGroupsSection";
import { EventGuestsSection } from "./EventGuestsSection";
import { longDateFormat } from "./eventDates";
import { eventGuests } from "./guestList";

type DialogName = "edit" | "contacts" | "groups" | "delete";

function EventView({ event }: { event: Event }) {
  const contacts = useDataStore((state) => state.db.contacts);
  const groups = useDataStore((state) => state.db.groups);
  const updateEvent = useDataStore((state) => state.updateEvent);
  const deleteEvent = useDataStore((state) => state.deleteEvent);
  const setEventAttendees = useDataStore((state) => state.setEventAttendees);
  const navigate = useNavigate();
  const [open, setOpen] = useState<DialogName | null>(null);
  const close = () => setOpen(null);
  // For the picker that invites contacts.
  useNameOrderAhead(contacts);

  const activeIds = useMemo(() => activeContactIds(contacts), [contacts]);
  const invited = useMemo(() => eventGuests(event, contacts, groups, activeIds), [event, contacts, groups, activeIds]);
  const invitedGroupIds = useMemo(() => new Set(invited.groups.map((group) => group.id)), [invited.groups]);

  const withdrawGroup = (groupId: string) =>
    setEventAttendees(
      event.id,
      event.attendees.filter((attendee) => attendee.groupId !== groupId),
    );
  const withdrawContact = (contactId: string) => {
    const guest = invited.guests.find((contact) => contact.id === contactId);
    setEventAttendees(
      event.id,
      event.attendees.filter((attendee) => attendee.contactId !== contactId),
    );
    if (guest) announce(`„${contactDisplayName(guest)}“ aus Event „${event.name}“ entfernt`);
  };

  return (
    <div>
      <PageHeader
        title={event.name}
        subtitle={formatStoredTime(longDateFormat, event.eventDate)}
        actions={
          <>
            <Button size="sm" variant="secondary" onClick={() => setOpen("edit")}>
              <Pencil size={14} aria-hidden="true" />
              Bearbeiten
            </Button>
            <Button size="sm" variant="danger" onClick={() => setOpen("delete")}>
              <Trash2 size={14} aria-hidden="true" />
              Löschen
            </Button>
          </>
        }
      />

      <div className="mx-auto flex max-w-4xl flex-col gap-6 px-8 py-6">
        <BackLink to="/events">Alle Events</BackLink>

        <Card>
          <div className="flex flex-wrap items-center gap-x-5 gap-y-2 text-sm text-slate-700">
            <span className="inline-flex items-center gap-1.5">
              <Calendar size={15} aria-hidden="true" className="text-slate-400" />
              {formatStoredTime(germanShortDate, event.eventDate)}
            </span>
            {event.location && (
              <span className="inline-flex items-center gap-1.5">
                <MapPin size={15} aria-hidden="true" className="text-slate-400" />
                {event.location}
              </span>
            )}
            <span className="inline-flex items-center gap-1.5">
              <Users size={15} aria-hidden="true" className="text-slate-400" />
              {invited.guests.length} eingeladen
            </span>
          </div>
          {event.description && <p className="mt-3 whitespace-pre-wrap break-words text-sm text-slate-600">{event.description}</p>}
        </Card>

        <EventGroupsSection groups={invited.groups} activeIds={activeIds} onAdd={() => setOpen("groups")} onRemove={withdrawGroup} />
        <EventGuestsSection
          eventName={event.name}
          guests={invited.guests}
          directIds={invited.directIds}
          onAdd={() => setOpen("contacts")}
          onRemove={withdrawContact}
        />
      </div>

      <Modal open={open === "edit"} onClose={close} title="Event bearbeiten">
        <EventForm
          initial={event}
          onCancel={close}
          onSubmit={(fields) => {
            updateEvent(event.id, fields);
            close();
          }}
        />
      </Modal>

      <Modal open={open === "contacts"} onClose={close} title="Kontakte einladen" size="lg">
        <ContactPicker
          excludeIds={invited.directIds}
          confirmLabel="Einladen"
          onCancel={close}
          onConfirm={(ids) => {
            setEventAttendees(event.id, [...event.attendees, ...ids.map((contactId) => ({ contactId }))]);
            close();
          }}
        />
      </Modal>

      <Modal open={open === "groups"} onClose={close} title="Gruppen einladen">
        <GroupPicker
          excludeIds={invitedGroupIds}
          onCancel={close}
          onConfirm={(groupIds) => {
            setEventAttendees(event.id, [...event.attendees, ...groupIds.map((groupId) => ({ groupId }))]);
            close();
          }}
        />
      </Modal>

      <ConfirmDialog
        open={open === "delete"}
        title="Event wirklich löschen?"
        confirmLabel="Löschen"
        tone="danger"
        onCancel={close}
        onConfirm={() => {
          close();
          deleteEvent(event.id);
          navigate("/events");
        }}
      >
        <p className="text-sm text-slate-600">Das Event wird entfernt, Kontakte und Gruppen bleiben.</p>
      </ConfirmDialog>
    </div>
  );
}

export function EventDetailPage() {
  const id = useParams().id ?? "";
  const event = useDataStore((state) => state.db.events.find((candidate) => candidate.id === id));
  if (event === undefined) {
    return <RecordNotFound backTo="/events" message="Event nicht gefunden." />;
  }
  return <EventView key={event.id} event={event} />;
}
