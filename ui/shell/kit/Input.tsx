import { forwardRef, type InputHTMLAttributes } from "react";
import { joinClasses } from "./joinClasses";
import { LabeledField, useControlId } from "./LabeledField";
import { LiveRegion } from "./LiveRegion";

export interface InputProps extends InputHTMLAttributes<HTMLInputElement> {
  label?: string;
  hint?: string;
  error?: string;
}

/** The kit's one-line text field: its height, frame, shadow and its own
 * focus ring in place of the global one, as strong against white as the
 * global ring (3:1 and more). */
export const textFieldClasses =
  "h-9 rounded-xl border bg-white px-3 text-sm shadow-soft transition duration-200 ease-brand placeholder:text-slate-400 focus:outline-none focus:ring-2 focus:ring-offset-0";
/** The text field's frame and ring colours while its input is not in error. */
export const textFieldCalmClasses = "border-edge focus:border-indigo-500 focus:ring-indigo-500";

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
          textFieldClasses,
          error ? "border-rose-300 focus:border-rose-500 focus:ring-rose-500" : textFieldCalmClasses,
          className,
        )}
      />
      {/* In the page before the error, so that it is heard when it comes;
          empty, it takes back the gap above it. */}
      <LiveRegion kind="polite" immediate className={error ? undefined : "-mt-1"}>
        {error ? (
          <p id={messageId} className="text-xs text-rose-600">
            {error}
          </p>
        ) : null}
      </LiveRegion>
      {error ? null : hint ? (
        <p id={messageId} className="text-xs text-slate-500">
          {hint}
        </p>
      ) : null}
    </LabeledField>
  );
});
Input.displayName = "Input";
