// Loaded on first use (a chunk of its own): import("../bridge/dialog").

import { invoke } from "./invoke";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogOptions {
  defaultPath?: string;
  filters?: DialogFilter[];
}

/** The native save dialog; resolves with the chosen absolute path, or null
 * when the user cancelled. */
export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|save", { options });
}

export interface OpenDialogOptions {
  multiple?: boolean;
  directory?: boolean;
  filters?: DialogFilter[];
}

export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>("plugin:dialog|open", { options });
}

export type MessageKind = "info" | "warning" | "error";

export interface MessageOptions {
  title?: string;
  kind?: MessageKind;
  /** Custom labels of the two buttons, OK first. */
  okLabel?: string;
  cancelLabel?: string;
}

/** The native message box; resolves with the label of the pressed button. */
export function message(text: string, options: MessageOptions = {}): Promise<string> {
  const buttons = options.okLabel !== undefined && options.cancelLabel !== undefined
    ? { OkCancelCustom: [options.okLabel, options.cancelLabel] }
    : options.okLabel !== undefined ? { OkCustom: options.okLabel } : "Ok";
  return invoke<string>("plugin:dialog|message", { message: text, title: options.title, kind: options.kind ?? "info", buttons });
}
