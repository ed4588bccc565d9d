import { Image } from "lucide-react";
import type { MergeRow } from "../../model";
import { joinClasses } from "../../shell/kit";
import { mergeCellText } from "./cellText";

export interface MergeCellProps {
  row: MergeRow;
  /** The review's radio group prefix. */
  group: string;
  value: string;
  selected: boolean;
  onSelect: () => void;
  /** The number of records side by side. */
  columns: number;
  conflict: boolean;
}

/** One record's value in a row of the merge review: a box with a radio
 * button that chooses this value for the field. */
export function MergeCell({ row, group, value, selected, onSelect, columns, conflict }: MergeCellProps) {
  const isPhoto = row.field === "avatarFile" && value !== "";
  const shown = value === "" ? "leer lassen" : isPhoto ? "Foto vorhanden" : mergeCellText(row.field, value);
  return (
    <label
      data-selected={selected || undefined}
      className={joinClasses(
        "flex min-w-0 cursor-pointer items-start gap-2 rounded-xl border px-3 py-2 transition-colors duration-200 ease-brand",
        selected
          ? "border-indigo-400 bg-indigo-50"
          : conflict
            ? "border-amber-200 bg-amber-50 hover:border-amber-300"
            : "border-transparent bg-slate-50 hover:bg-slate-100",
      )}
    >
      <input
        type="radio"
        name={`${group}-${row.field}`}
        checked={selected}
        onChange={onSelect}
        aria-label={`${row.label}: ${shown}`}
        className="mt-0.5 shrink-0 accent-indigo-600"
      />
      <span
        className={joinClasses(
          "min-w-0 break-words",
          columns > 2 ? "text-[13px]" : "text-sm",
          value === "" ? "italic text-slate-400" : "text-slate-900",
        )}
      >
        {isPhoto ? (
          <span className="inline-flex items-center gap-1.5">
            <Image size={14} aria-hidden="true" className="text-slate-500" />
            Foto vorhanden
          </span>
        ) : (
          shown
        )}
      </span>
    </label>
  );
}
