import { forwardRef, useId, type TextareaHTMLAttributes } from "react";
import { joinClasses } from "./joinClasses";

export interface TextareaProps extends TextareaHTMLAttributes<HTMLTextAreaElement> {
  label?: string;
}

export const Textarea = forwardRef<HTMLTextAreaElement, TextareaProps>(function Textarea(
  { label, id, rows = 3, className, ...rest },
  ref,
) {
  const generatedId = useId();
  const textareaId = id ?? generatedId;
  return (
    <div className="flex flex-col gap-1">
      {label && (
        <label htmlFor={textareaId} className="text-xs font-medium text-slate-600">
          {label}
        </label>
      )}
      <textarea
        ref={ref}
        {...rest}
        id={textareaId}
        rows={rows}
        className={joinClasses(
          "rounded-xl border border-edge bg-white px-3 py-2 text-sm shadow-soft placeholder:text-slate-400 focus:border-indigo-400 focus:outline-none focus:ring-4 focus:ring-brand-edge focus:ring-offset-0",
          className,
        )}
      />
    </div>
  );
});
Textarea.displayName = "Textarea";
