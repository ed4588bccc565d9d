import { useEffect, useMemo, useRef, useState } from "react";
import { Clipboard, ClipboardCheck, Download, FileText, Mail } from "lucide-react";
import type { Contact } from "../../model";
import { messageOf, openExternalUrl, useWorkedOut } from "../../shell";
import { Button } from "../../shell/kit";
import { bccMailtoWithinLimit } from "./bccMailto";
import { copyToClipboard } from "./copyToClipboard";
import { contactsCsvBytesInSlices } from "./exportCsv";
import { copiedAddresses, exportAddressesSteps, type ExportAddresses } from "./exportAddresses";
import { contactsCsvFileName } from "./fileNames";
import { MailMergeDialog } from "./MailMergeDialog";
import { csvExportFilter, saveExportFile } from "./saveExportFile";

export interface ExportBarProps {
  /** The list to export, in the order shown. */
  contacts: readonly Contact[];
  /** The start of the CSV file names, e.g. "gruppe-chor". */
  fileBase: string;
  /** Subject of the BCC mail. */
  subject?: string;
}

const copiedForMs = 2000;
const noAddresses: ExportAddresses = { addresses: [], withoutAddress: 0 };
const copyFailedText = "Die Adressen konnten nicht kopiert werden.";
const mailTooLongTip = "Zu viele Adressen für einen Mail-Link — bitte kopieren und einfügen.";
const mailTip = "Öffnet eine neue Mail mit allen Adressen im BCC";
const mailMergeTip = "Zeigt die Postanschriften und speichert sie als Adressliste für den Seriendruck";

/** Sends a list of contacts out: addresses to the clipboard, one BCC mail,
 * a contacts CSV, and the mail-merge address list. Shows nothing for an
 * empty list. */
export function ExportBar({ contacts, fileBase, subject }: ExportBarProps) {
  // A long list's addresses are gathered in slices; until they are, the
  // buttons that send them wait.
  const gathered = useWorkedOut(exportAddressesSteps, [contacts], contacts.length);
  const { addresses, withoutAddress } = gathered?.value ?? noAddresses;
  const ready = gathered?.current === true;
  const link = useMemo(() => bccMailtoWithinLimit(addresses, subject), [addresses, subject]);
  const linkTooLong = link === null;
  const noAddress = addresses.length === 0;

  const [error, setError] = useState<string | null>(null);
  const [copied, setCopied] = useState(false);
  const [mailMergeOpen, setMailMergeOpen] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  if (contacts.length === 0) return null;

  const copy = async () => {
    if (await copyToClipboard(copiedAddresses(addresses))) {
      setCopied(true);
      clearTimeout(copiedTimer.current);
      copiedTimer.current = setTimeout(() => setCopied(false), copiedForMs);
    } else {
      setError(copyFailedText);
    }
  };

  const saveCsv = async () => {
    setError(null);
    try {
      await saveExportFile(contactsCsvFileName(fileBase), contactsCsvBytesInSlices(contacts), csvExportFilter);
    } catch (failure) {
      setError(messageOf(failure));
    }
  };

  return (
    <div className="flex flex-wrap items-center gap-2">
      <Button variant="secondary" size="sm" disabled={!ready || noAddress} aria-busy={!ready} onClick={() => void copy()}>
        {copied ? <ClipboardCheck size={14} aria-hidden="true" /> : <Clipboard size={14} aria-hidden="true" />}
        {copied ? "Kopiert" : gathered === null ? "E-Mails kopieren" : `${addresses.length} E-Mails kopieren`}
      </Button>
      <Button
        variant="secondary"
        size="sm"
        disabled={!ready || noAddress || linkTooLong}
        title={linkTooLong ? mailTooLongTip : mailTip}
        onClick={() => {
          if (link === null) return;
          void openExternalUrl(link).then((refusal) => {
            if (refusal !== null) setError(refusal);
          });
        }}
      >
        <Mail size={14} aria-hidden="true" />
        Mail an alle
      </Button>
      <Button variant="secondary" size="sm" onClick={() => void saveCsv()}>
        <Download size={14} aria-hidden="true" />
        Als CSV speichern
      </Button>
      <Button variant="secondary" size="sm" title={mailMergeTip} onClick={() => setMailMergeOpen(true)}>
        <FileText size={14} aria-hidden="true" />
        Serienbrief
      </Button>
      {withoutAddress > 0 && <span className="text-xs text-slate-500">{withoutAddress} ohne E-Mail-Adresse</span>}
      {error !== null && <span className="text-xs text-rose-600">{error}</span>}
      <MailMergeDialog open={mailMergeOpen} onClose={() => setMailMergeOpen(false)} contacts={contacts} fileBase={fileBase} />
    </div>
  );
}
