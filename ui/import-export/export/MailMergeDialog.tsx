import { useMemo, useState } from "react";
import { Download } from "lucide-react";
import type { Contact } from "../../model";
import { messageOf } from "../../shell";
import { Button, Modal } from "../../shell/kit";
import { AddressCards } from "./AddressCards";
import { mailMergeCsvBytesInSlices } from "./exportCsv";
import { mailMergeCsvFileName } from "./fileNames";
import { leftOutLine, mailMergeList } from "./mailMergeList";
import { csvExportFilter, saveExportFile } from "./saveExportFile";

export interface MailMergeDialogProps {
  open: boolean;
  onClose: () => void;
  contacts: readonly Contact[];
  fileBase: string;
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
  const list = useMemo(() => mailMergeList(contacts), [contacts]);
  const { withBlock } = list;
  const leftOut = leftOutLine(list);
  const [error, setError] = useState<string | null>(null);

  const saveCsv = async () => {
    setError(null);
    try {
      await saveExportFile(mailMergeCsvFileName(fileBase), mailMergeCsvBytesInSlices(withBlock), csvExportFilter);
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
          <AddressCards contacts={withBlock} />
        </div>
      )}
      {leftOut !== null && <p className="mt-4 text-xs text-slate-500">{leftOut}</p>}
    </Modal>
  );
}
