import { useState, type FormEvent } from "react";
import { todayLocalDate, type Event } from "../../model";
import type { EventFields } from "../../store";
import { Button, Input, Textarea } from "../../shell/kit";
import { isoToLocalDate, localDateToEventDate } from "./eventDates";

export interface EventFormProps {
  /** The event to edit; without it the form creates one. */
  initial?: Event;
  onCancel: () => void;
  onSubmit: (fields: EventFields) => void;
}

export const nameRequiredMessage = "Name ist erforderlich.";
export const dateRequiredMessage = "Datum ist erforderlich.";
export const dateInvalidMessage = "Datum ist ungültig.";

function initialDate(initial: Event | undefined): string {
  const stored = initial === undefined ? "" : isoToLocalDate(initial.eventDate);
  return stored === "" ? todayLocalDate() : stored;
}

function dateError(day: string): string | undefined {
  if (day === "") return dateRequiredMessage;
  return localDateToEventDate(day) === null ? dateInvalidMessage : undefined;
}

function optional(text: string): string | undefined {
  const trimmed = text.trim();
  return trimmed === "" ? undefined : trimmed;
}

export function EventForm({ initial, onCancel, onSubmit }: EventFormProps) {
  const [name, setName] = useState(initial?.name ?? "");
  const [date, setDate] = useState(() => initialDate(initial));
  const [location, setLocation] = useState(initial?.location ?? "");
  const [description, setDescription] = useState(initial?.description ?? "");
  const [nameError, setNameError] = useState<string | undefined>(undefined);
  const [dateErrorText, setDateErrorText] = useState<string | undefined>(undefined);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const nextNameError = name.trim() === "" ? nameRequiredMessage : undefined;
    const nextDateError = dateError(date);
    setNameError(nextNameError);
    setDateErrorText(nextDateError);
    const eventDate = localDateToEventDate(date);
    if (nextNameError !== undefined || eventDate === null) return;
    onSubmit({
      name: name.trim(),
      description: optional(description),
      eventDate,
      location: optional(location),
    });
  };

  return (
    <form onSubmit={submit} noValidate className="flex flex-col gap-4">
      <Input label="Name" autoFocus value={name} onChange={(e) => setName(e.target.value)} error={nameError} />
      <div className="grid grid-cols-2 gap-3">
        <Input label="Datum" type="date" value={date} onChange={(e) => setDate(e.target.value)} error={dateErrorText} />
        <Input label="Ort" value={location} onChange={(e) => setLocation(e.target.value)} />
      </div>
      <Textarea label="Beschreibung" rows={3} value={description} onChange={(e) => setDescription(e.target.value)} />
      <div className="flex justify-end gap-2">
        <Button variant="secondary" onClick={onCancel}>
          Abbrechen
        </Button>
        <Button type="submit">{initial ? "Speichern" : "Event anlegen"}</Button>
      </div>
    </form>
  );
}
