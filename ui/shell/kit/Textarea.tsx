import { forwardRef, type TextareaHTMLAttributes } from "react";
import { joinClasses } from "./joinClasses";
import { LabeledField, useControlId } from "./LabeledField";

export interface TextareaProps extends TextareaHTMLAttributes<HTMLTextAreaElement> {
  label?: string;
}

export const Textarea = forwardRef<HTMLTextAreaElement, TextareaProps>(function Textarea(
  { label, id, rows = 3, className, ...rest },
  ref,
) {
  const textareaId = useControlId(id);
  return (
    <LabeledField label={label} controlId={textareaId}>
      <textarea
        ref={ref}
        {...rest}
        id={textareaId}
        rows={rows}
        className={joinClasses(
          "rounded-xl border border-edge bg-white px-3 py-2 text-sm shadow-soft placeholder:text-slate-400 focus:border-indigo-500 focus:outline-none focus:ring-2 focus:ring-indigo-500 focus:ring-offset-0",
          className,
        )}
      />
    </LabeledField>
  );
});
Textarea.displayName = "Textarea";
