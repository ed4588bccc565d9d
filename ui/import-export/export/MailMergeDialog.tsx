import { useMemo, useState } from "react";
import { Download } from "lucide-react";
import type { Contact } from "../../model";
import { messageOf } from "../../shell";
import { Button, Modal } from "../../shell/kit";
import { addressBlock, contactDisplayName } from "./addressBlock";
import { mailMergeCsv } from "./exportCsv";
import { mailMergeCsvFileName } from "./fileNames";
import { csvExportFilter, saveExportFile } from "./saveExportFile";

export interface MailMergeDialogProps {
  open: boolean;
  onClose: () => void;
  contacts: readonly Contact[];
  fileBase: string;
}

interface AddressList {
  /** The contacts with an address block, each with its block, in order. */
  withBlock: Array<{ contact: Contact; block: string }>;
  /** Names of the contacts without one. */
  leftOut: string[];
}

function addressList(contacts: readonly Contact[]): AddressList {
  const withBlock: AddressList["withBlock"] = [];
  const leftOut: string[] = [];
  for (const contact of contacts) {
    const block = addressBlock(contact);
    if (block === undefined) leftOut.push(contactDisplayName(contact));
    else withBlock.push({ contact, block });
  }
  return { withBlock, leftOut };
}

const noAddressText =
  "Für diese Liste ist noch keine Adresse hinterlegt. Trage bei den Personen Straße, Postleitzahl und Ort ein — dann erscheinen die Anschriften hier.";
const howToText =
  "„Als CSV speichern“ legt sie als Adressliste ab — diese Datei wählst du im Schreibprogramm als Empfängerliste für den Seriendruck aus.";

/** The postal addresses of a list, and their export as a mail-merge CSV.
 * Its state starts afresh at every opening, as the dialog's content does. */
export function MailMergeDialog(props: MailMergeDialogProps) {
  if (!props.open) return null;
  return <OpenMailMergeDialog {...props} />;
}

function OpenMailMergeDialog({ onClose, contacts, fileBase }: MailMergeDialogProps) {
  const { withBlock, leftOut } = useMemo(() => addressList(contacts), [contacts]);
  const [error, setError] = useState<string | null>(null);

  const saveCsv = async () => {
    setError(null);
    try {
      await saveExportFile(mailMergeCsvFileName(fileBase), mailMergeCsv(withBlock.map((entry) => entry.contact)), csvExportFilter);
    } catch (failure) {
      setError(messageOf(failure));
    }
  };

  const footer = (
    <>
      {error !== null && <p className="mr-auto text-sm text-rose-600">{error}</p>}
      <Button variant="ghost" onClick={onClose}>
        Schließen
      </Button>
      <Button variant="primary" disabled={withBlock.length === 0} onClick={() => void saveCsv()}>
        <Download size={16} aria-hidden="true" />
        Als CSV speichern
      </Button>
    </>
  );

  return (
    <Modal open onClose={onClose} size="lg" title="Serienbrief — Anschriften" footer={footer}>
      {withBlock.length === 0 ? (
        <p className="text-sm text-slate-600">{noAddressText}</p>
      ) : (
        <div className="space-y-4">
          <p className="text-sm text-slate-600">
            {withBlock.length === 1 ? "Eine Anschrift, bereit für den Brief." : `${withBlock.length} Anschriften, bereit für den Brief.`}{" "}
            {howToText}
          </p>
          <ul className="grid grid-cols-1 gap-3 sm:grid-cols-2">
            {withBlock.map(({ contact, block }) => (
              <li
                key={contact.id}
                className="whitespace-pre-line rounded-xl border border-edge bg-white px-4 py-3 text-sm text-slate-800 shadow-soft"
              >
                {block}
              </li>
            ))}
          </ul>
        </div>
      )}
      {leftOut.length > 0 && (
        <p className="mt-4 text-xs text-slate-500">Ohne Adresse und deshalb nicht dabei: {leftOut.join(", ")}</p>
      )}
    </Modal>
  );
}
