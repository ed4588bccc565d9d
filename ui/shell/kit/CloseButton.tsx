import { X } from "lucide-react";
import { joinClasses } from "./joinClasses";

export interface CloseButtonProps {
  /** The button's accessible name. */
  label: string;
  onClick: () => void;
  /** The cross's size in pixels. */
  iconSize: number;
  className?: string;
}

/** A button that shows nothing but a cross: it closes or hides what it sits
 * in. */
export function CloseButton({ label, onClick, iconSize, className }: CloseButtonProps) {
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onClick}
      className={joinClasses("inline-flex shrink-0 items-center justify-center", className)}
    >
      <X size={iconSize} aria-hidden="true" />
    </button>
  );
}
