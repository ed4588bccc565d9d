import { useMemo, useState } from "react";
import { CalendarDays, Plus } from "lucide-react";
import { activeContactIds, countPhrase } from "../../model";
import { recordedLabel, useDataStore } from "../../store";
import { NewButton, usePrimaryAction } from "../../shell";
import { Button, EmptyState, Modal, PageHeader, announce } from "../../shell/kit";
import { EventCard } from "./EventCard";
import { EventForm } from "./EventForm";
import { isPastEvent, orderEvents } from "./eventOrder";
import { groupsByIdOf, guestCount } from "./guestList";

export function EventsPage() {
  const events = useDataStore((state) => state.db.events);
  const groups = useDataStore((state) => state.db.groups);
  const contacts = useDataStore((state) => state.db.contacts);
  const createEvent = useDataStore((state) => state.createEvent);
  const [newOpen, setNewOpen] = useState(false);

  usePrimaryAction("Neues Event anlegen", () => setNewOpen(true));

  // The time is taken when the list changes, so the order stays put while
  // the page is open.
  const ordered = useMemo(() => orderEvents(events, Date.now()), [events]);
  const participants = useMemo(() => {
    const activeIds = activeContactIds(contacts);
    const contactIds = new Set(contacts.map((contact) => contact.id));
    const groupsById = groupsByIdOf(groups);
    return new Map(events.map((event) => [event.id, guestCount(event, groupsById, activeIds, contactIds)]));
  }, [events, groups, contacts]);

  const now = Date.now();

  return (
    <div>
      <PageHeader
        title="Events"
        subtitle={countPhrase(events.length, "Event", "Events")}
        actions={
          <NewButton label="Neues Event" onClick={() => setNewOpen(true)} />
        }
      />

      <div className="px-8 py-6">
        {events.length === 0 ? (
          <EmptyState
            icon={<CalendarDays size={26} aria-hidden="true" />}
            title="Noch keine Events"
            description="Erstelle Events und lade Kontakte oder ganze Gruppen ein."
            action={
              <Button onClick={() => setNewOpen(true)}>
                <Plus size={16} aria-hidden="true" />
                Erstes Event anlegen
              </Button>
            }
          />
        ) : (
          <ul className="grid gap-4 md:grid-cols-2">
            {ordered.map((event) => (
              <li key={event.id} className="flex">
                <EventCard event={event} participants={participants.get(event.id) ?? 0} past={isPastEvent(event, now)} />
              </li>
            ))}
          </ul>
        )}
      </div>

      <Modal open={newOpen} onClose={() => setNewOpen(false)} title="Neues Event">
        <EventForm
          onCancel={() => setNewOpen(false)}
          onSubmit={(fields) => {
            announce(recordedLabel(() => createEvent(fields)));
            setNewOpen(false);
          }}
        />
      </Modal>
    </div>
  );
}
