import { useRef } from "react";
import { Camera, Trash2 } from "lucide-react";
import { Avatar, imageFileToJpegDataUrl, messageOf } from "../shell";
import { Button } from "../shell/kit";
import type { PhotoChange } from "./contactFormModel";

export interface ContactPhotoRowProps {
  firstName: string;
  lastName: string;
  /** The edited contact's id, whose stored photo shows while unchanged. */
  contactId?: string;
  hasStoredPhoto: boolean;
  photo: PhotoChange;
  onPhotoChosen: (dataUrl: string) => void;
  onPhotoRemoved: () => void;
  onPhotoFailed: (message: string) => void;
}

export function ContactPhotoRow(props: ContactPhotoRowProps) {
  const { firstName, lastName, contactId, hasStoredPhoto, photo } = props;
  const chooser = useRef<HTMLInputElement>(null);
  // Only the newest pick may set the photo when two conversions overlap.
  const latestPick = useRef(0);

  const onFile = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Emptied, so that picking the same file again converts it again.
    input.value = "";
    if (file === undefined) return;
    const pick = ++latestPick.current;
    try {
      const dataUrl = await imageFileToJpegDataUrl(file);
      if (pick === latestPick.current) props.onPhotoChosen(dataUrl);
    } catch (error) {
      if (pick === latestPick.current) props.onPhotoFailed(messageOf(error));
    }
  };

  const src = photo.kind === "new" ? photo.dataUrl : photo.kind === "removed" ? "" : undefined;
  const canRemove = photo.kind === "new" || (photo.kind === "unchanged" && hasStoredPhoto);

  return (
    <div className="flex items-center gap-5">
      <Avatar size="xl" firstName={firstName} lastName={lastName} contactId={contactId} src={src} />
      <div className="flex flex-wrap gap-2">
        <Button variant="secondary" size="sm" onClick={() => chooser.current?.click()}>
          <Camera size={14} aria-hidden="true" />
          Bild wählen
        </Button>
        {canRemove && (
          <Button variant="ghost" size="sm" onClick={props.onPhotoRemoved}>
            <Trash2 size={14} aria-hidden="true" />
            Bild entfernen
          </Button>
        )}
        <input
          ref={chooser}
          type="file"
          accept="image/*"
          className="hidden"
          data-testid="photo-input"
          onChange={(event) => void onFile(event.currentTarget)}
        />
      </div>
    </div>
  );
}
