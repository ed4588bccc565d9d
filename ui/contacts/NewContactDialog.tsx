import { useRef, useState } from "react";
import type { ContactFields, Group } from "../model";
import { recordedLabel, useDataStore } from "../store";
import { messageOf } from "../shell";
import { Modal } from "../shell/kit";
import { ContactForm } from "./ContactForm";
import type { PhotoChange } from "./contactFormModel";

export interface NewContactDialogProps {
  open: boolean;
  knownGroups: readonly Group[];
  onClose: () => void;
  /** The contact exists and the dialog is closing, with the label of the
   * change that created it. */
  onCreated?: (id: string, label: string | null) => void;
  /** The contact exists, but its photo could not be stored. */
  onPhotoFailed: (message: string) => void;
}

function NewContactForm({ knownGroups, onClose, onCreated, onPhotoFailed }: Omit<NewContactDialogProps, "open">) {
  const createContact = useDataStore((state) => state.createContact);
  const setContactAvatar = useDataStore((state) => state.setContactAvatar);
  // One contact per opening: a second submit while the photo is still being
  // written would create the same person twice.
  const created = useRef(false);
  const [savingPhoto, setSavingPhoto] = useState(false);

  const create = async (fields: ContactFields, photo: PhotoChange, groupNames: string[]) => {
    if (created.current) return;
    created.current = true;
    let id = "";
    const label = recordedLabel(() => {
      id = createContact(fields, groupNames);
    });
    if (photo.kind === "new") {
      setSavingPhoto(true);
      try {
        await setContactAvatar(id, photo.dataUrl);
      } catch (error) {
        console.error("Foto konnte nicht gespeichert werden:", error);
        // The contact exists by now; the dialog closes so that it is not
        // submitted again, and the page says what went wrong.
        const name = `${fields.firstName} ${fields.lastName}`.trim();
        onPhotoFailed(`„${name}“ wurde angelegt, aber das Foto konnte nicht gespeichert werden: ${messageOf(error)}`);
      }
    }
    onCreated?.(id, label);
    onClose();
  };

  return (
    <ContactForm
      knownGroups={knownGroups}
      submitting={savingPhoto}
      onCancel={onClose}
      onSubmit={(fields, photo, names) => void create(fields, photo, names)}
    />
  );
}

export function NewContactDialog({ open, onClose, ...rest }: NewContactDialogProps) {
  return (
    <Modal open={open} onClose={onClose} title="Neuer Kontakt" size="lg">
      <NewContactForm onClose={onClose} {...rest} />
    </Modal>
  );
}
