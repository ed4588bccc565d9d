import { useMemo, useState, type FormEvent } from "react";
import type { Group, GroupColor } from "../../model";
import { useDataStore, type GroupFields } from "../../store";
import { Button, Input, Textarea } from "../../shell/kit";
import { ColorSwatches } from "./ColorSwatches";
import {
  defaultGroupColor,
  groupFields,
  mergeNote,
  mergeTarget,
  nameRequiredText,
  namesake,
  namesakeNote,
} from "./groupFormModel";

export interface GroupFormProps {
  /** The group to edit; without it the form creates one. */
  initial?: Group;
  onCancel: () => void;
  /** Called only with a valid name. */
  onSubmit: (fields: GroupFields) => void;
}

export function GroupForm({ initial, onCancel, onSubmit }: GroupFormProps) {
  const groups = useDataStore((state) => state.db.groups);
  const contacts = useDataStore((state) => state.db.contacts);
  const [name, setName] = useState(initial?.name ?? "");
  const [description, setDescription] = useState(initial?.description ?? "");
  const [color, setColor] = useState<GroupColor>(initial?.color ?? defaultGroupColor);
  const [nameError, setNameError] = useState<string | null>(null);

  const note = useMemo(() => {
    if (initial === undefined) {
      const existing = namesake(groups, name);
      return existing === null ? null : namesakeNote(existing);
    }
    const other = mergeTarget(groups, initial, name);
    return other === null ? null : mergeNote(other, contacts);
  }, [groups, contacts, initial, name]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const fields = groupFields(name, description, color);
    if (fields === null) {
      setNameError(nameRequiredText);
      return;
    }
    setNameError(null);
    onSubmit(fields);
  };

  return (
    <form onSubmit={submit} noValidate className="flex flex-col gap-5">
      <div className="flex flex-col gap-2">
        <Input label="Name" autoFocus value={name} onChange={(e) => setName(e.target.value)} error={nameError ?? undefined} />
        {note !== null && (
          <p role="note" className="rounded-xl border border-amber-200 bg-amber-50 px-3 py-2 text-xs text-amber-800">
            {note}
          </p>
        )}
      </div>
      <Textarea label="Beschreibung" rows={3} value={description} onChange={(e) => setDescription(e.target.value)} />
      <ColorSwatches value={color} onChange={setColor} />
      <div className="flex justify-end gap-2 border-t border-edge-soft pt-4">
        <Button variant="secondary" onClick={onCancel}>
          Abbrechen
        </Button>
        <Button type="submit">{initial === undefined ? "Gruppe anlegen" : "Speichern"}</Button>
      </div>
    </form>
  );
}
