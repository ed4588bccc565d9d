import { useId, type ReactNode } from "react";

/** The caller's id for the control, or one made for it. */
export function useControlId(id: string | undefined): string {
  const generatedId = useId();
  return id ?? generatedId;
}

export interface LabeledFieldProps {
  label?: string;
  controlId: string;
  /** The control, then whatever shows below it. */
  children?: ReactNode;
}

/** A form control with its label above it. */
export function LabeledField({ label, controlId, children }: LabeledFieldProps) {
  return (
    <div className="flex flex-col gap-1">
      {label && (
        <label htmlFor={controlId} className="text-xs font-medium text-slate-600">
          {label}
        </label>
      )}
      {children}
    </div>
  );
}
