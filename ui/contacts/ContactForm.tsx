import { useEffect, useId, useRef, useState, type FormEvent } from "react";
import { localNoonOfDay, type Contact, type ContactFields, type Group } from "../model";
import { Button, Input, LiveRegion, Textarea } from "../shell/kit";
import { ContactPhotoRow } from "./ContactPhotoRow";
import { GroupNamesField } from "./GroupNamesField";
import {
  fieldsFromTexts,
  hasName,
  incompleteDateMessage,
  initialTexts,
  invalidEmailMessage,
  missingNameMessage,
  namesToHandOver,
  type ContactFormTexts,
  type FormFieldName,
  type PhotoChange,
} from "./contactFormModel";

export interface ContactFormProps {
  /** The contact to edit; without it the form creates one. */
  initial?: Contact;
  initialGroups?: readonly string[];
  knownGroups?: readonly Group[];
  /** While true the submit button waits (the page is still saving). */
  submitting?: boolean;
  /** The field that takes the focus first: the first name unless the form
   * was opened for the groups. */
  firstField?: "firstName" | "groups";
  onCancel: () => void;
  onSubmit: (fields: ContactFields, photo: PhotoChange, groupNames: string[]) => void;
}

const noGroups: readonly Group[] = [];

/** Creates or edits one contact. It checks only that a name is given and
 * calls no store action: the page does what the result asks for. */
export function ContactForm({
  initial,
  initialGroups,
  knownGroups = noGroups,
  submitting = false,
  firstField = "firstName",
  onCancel,
  onSubmit,
}: ContactFormProps) {
  // Every field lives in this state, not in the inputs: a stored value that an
  // input cannot show (a date input shows nothing for "1990-02-30") is handed
  // back unchanged unless the user edits that very field.
  const [texts, setTexts] = useState<ContactFormTexts>(() => initialTexts(initial));
  const [names, setNames] = useState<readonly string[]>(() => initialGroups?.slice() ?? []);
  const [typedGroup, setTypedGroup] = useState("");
  const [photo, setPhoto] = useState<PhotoChange>({ kind: "unchanged" });
  const [error, setError] = useState<string | null>(null);
  const [emailError, setEmailError] = useState<string | undefined>(undefined);
  const [birthdayError, setBirthdayError] = useState<string | undefined>(undefined);
  /** Counts the submits that failed: each moves the focus to the first
   * field in error, once the errors are on the page. */
  const [failedSubmit, setFailedSubmit] = useState<{ name: boolean; email: boolean; birthday: boolean } | null>(null);
  const errorId = useId();
  const firstNameInput = useRef<HTMLInputElement>(null);
  const emailInput = useRef<HTMLInputElement>(null);
  const birthdayInput = useRef<HTMLInputElement>(null);

  const field = (name: FormFieldName) => ({
    value: texts[name],
    onChange: (event: { target: { value: string } }) => {
      const value = event.target.value;
      setTexts((current) => ({ ...current, [name]: value }));
    },
  });

  // The form checks its fields itself (noValidate), so that none of the
  // engine's hints shows: they speak the system's language, not German. The
  // e-mail and date fields still judge their own input.
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (submitting) return;
    const nextEmailError = emailInput.current?.validity.typeMismatch ? invalidEmailMessage : undefined;
    // A date typed only in part reads as empty, but the field knows.
    const nextBirthdayError = birthdayInput.current?.validity.badInput ? incompleteDateMessage : undefined;
    setEmailError(nextEmailError);
    setBirthdayError(nextBirthdayError);
    const named = hasName(texts);
    if (!named) setError(missingNameMessage);
    if (!named || nextEmailError || nextBirthdayError) {
      setFailedSubmit({ name: !named, email: nextEmailError !== undefined, birthday: nextBirthdayError !== undefined });
      return;
    }
    onSubmit(fieldsFromTexts(texts, initial?.archived ?? false), photo, namesToHandOver(names, typedGroup));
  };

  // The message stays after a name has been typed; the fields are in error
  // only while it holds.
  const nameMissing = error === missingNameMessage && !hasName(texts);
  // After the render that shows the errors, so that the field is read out
  // as invalid, with its message.
  // The field's message is scrolled into view with it: in a low window the
  // user would see only the focus move.
  useEffect(() => {
    if (failedSubmit === null) return;
    const first = failedSubmit.name ? firstNameInput : failedSubmit.email ? emailInput : failedSubmit.birthday ? birthdayInput : null;
    const input = first?.current;
    if (!input) return;
    input.focus({ preventScroll: true });
    const messageId = failedSubmit.name ? errorId : input.getAttribute("aria-describedby");
    const message = messageId === null ? null : document.getElementById(messageId);
    message?.scrollIntoView?.({ block: "nearest" });
    input.scrollIntoView?.({ block: "nearest" });
  }, [failedSubmit, errorId]);

  const unshownBirthday = texts.birthday !== "" && localNoonOfDay(texts.birthday) === null ? texts.birthday : null;

  return (
    <form onSubmit={submit} noValidate className="flex flex-col gap-5">
      <ContactPhotoRow
        firstName={texts.firstName}
        lastName={texts.lastName}
        contactId={initial?.id}
        hasStoredPhoto={Boolean(initial?.avatarFile)}
        photo={photo}
        onPhotoChosen={(dataUrl) => {
          setPhoto({ kind: "new", dataUrl });
          setError(null);
        }}
        onPhotoRemoved={() => setPhoto({ kind: "removed" })}
        onPhotoFailed={setError}
      />

      {/* In the page before its text, so that the error is heard; empty,
          it takes back the column's gap above it. It stands above the
          names it is mostly about, so that both are in view together. */}
      <LiveRegion kind="alert" className={error === null ? "-mt-5" : undefined}>
        {error !== null && (
          <div id={errorId} className="rounded-xl border border-rose-200 bg-rose-50 px-3 py-2 text-sm text-rose-700">
            {error}
          </div>
        )}
      </LiveRegion>

      <div className="grid grid-cols-2 gap-3">
        <Input
          ref={firstNameInput}
          label="Vorname"
          autoFocus={firstField === "firstName"}
          {...field("firstName")}
          aria-invalid={nameMissing || undefined}
          aria-describedby={nameMissing ? errorId : undefined}
        />
        <Input
          label="Nachname"
          {...field("lastName")}
          aria-invalid={nameMissing || undefined}
          aria-describedby={nameMissing ? errorId : undefined}
        />
        <Input ref={emailInput} label="E-Mail" type="email" {...field("email")} error={emailError} />
        <Input label="Firma" {...field("company")} />
        <Input label="Telefon" {...field("phone")} />
        <Input label="Mobil" {...field("mobile")} />
        <Input
          ref={birthdayInput}
          label="Geburtstag"
          type="date"
          {...field("birthday")}
          error={birthdayError}
          hint={unshownBirthday === null ? undefined : `Gespeichert ist „${unshownBirthday}“; das bleibt, solange du hier kein Datum wählst.`}
        />
      </div>

      <div className="grid grid-cols-2 gap-3">
        <div className="col-span-2">
          <Input label="Straße" {...field("street")} />
        </div>
        <Input label="PLZ" {...field("zip")} />
        <Input label="Ort" {...field("city")} />
        <div className="col-span-2">
          <Input label="Land" {...field("country")} />
        </div>
      </div>

      <GroupNamesField
        names={names}
        onNamesChange={setNames}
        typed={typedGroup}
        onTypedChange={setTypedGroup}
        knownGroups={knownGroups}
        autoFocus={firstField === "groups"}
      />

      <Textarea label="Notizen" rows={4} {...field("notes")} />


      <div className="flex justify-end gap-2">
        <Button variant="secondary" onClick={onCancel}>
          Abbrechen
        </Button>
        <Button type="submit" disabled={submitting}>
          {initial ? "Speichern" : "Kontakt anlegen"}
        </Button>
      </div>
    </form>
  );
}
