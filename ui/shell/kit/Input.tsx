import { forwardRef, type InputHTMLAttributes } from "react";
import { joinClasses } from "./joinClasses";
import { LabeledField, useControlId } from "./LabeledField";

export interface InputProps extends InputHTMLAttributes<HTMLInputElement> {
  label?: string;
  hint?: string;
  error?: string;
}

export const Input = forwardRef<HTMLInputElement, InputProps>(function Input(
  { label, hint, error, id, className, ...rest },
  ref,
) {
  const inputId = useControlId(id);
  const messageId = `${inputId}-msg`;
  const message = error || hint;
  return (
    <LabeledField label={label} controlId={inputId}>
      <input
        ref={ref}
        {...rest}
        id={inputId}
        aria-invalid={error ? true : rest["aria-invalid"]}
        aria-describedby={message ? messageId : rest["aria-describedby"]}
        className={joinClasses(
          "h-9 rounded-xl border bg-white px-3 text-sm shadow-soft transition duration-200 ease-brand placeholder:text-slate-400 focus:outline-none focus:ring-4 focus:ring-offset-0",
          error
            ? "border-rose-300 focus:border-rose-400 focus:ring-rose-100"
            : "border-edge focus:border-indigo-400 focus:ring-brand-edge",
          className,
        )}
      />
      {error ? (
        <p id={messageId} className="text-xs text-rose-600">
          {error}
        </p>
      ) : hint ? (
        <p id={messageId} className="text-xs text-slate-500">
          {hint}
        </p>
      ) : null}
    </LabeledField>
  );
});
Input.displayName = "Input";
