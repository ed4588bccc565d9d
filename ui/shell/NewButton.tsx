import { Plus } from "lucide-react";
import { Button, KeyCaps, type ButtonProps } from "./kit";
import { shortcutCaps, shortcutTooltip } from "./shortcuts";

export interface NewButtonProps extends Omit<ButtonProps, "title" | "children"> {
  label: string;
}

/** A list page's button for a new record, with the keys of its shortcut. */
export function NewButton({ label, ...rest }: NewButtonProps) {
  return (
    <Button title={shortcutTooltip(label, "new")} {...rest}>
      <Plus size={16} aria-hidden="true" />
      {label}
      <KeyCaps caps={shortcutCaps("new")} tone="onPrimary" />
    </Button>
  );
}
