// What the pages use of the shell.
export { usePrimaryAction } from "./usePrimaryAction";
export { useUiStore, type LabeledAction, type UiStore } from "./uiStore";
export { restoreViewState, shouldRestoreView, useListReturn, useShouldRestoreView } from "./navigation";
export { shortcutCaps, shortcutTooltip, type ShortcutId } from "./shortcuts";
export { BackLink, RecordNotFound } from "./BackLink";
export { NewButton } from "./NewButton";
export { openExternalUrl } from "./openExternalUrl";
export { imageFileToJpegDataUrl } from "./photo";
export { messageOf } from "./messageOf";
export { useWorkedOut } from "./useWorkedOut";
export { Avatar, useAvatarUrl, type AvatarProps } from "./Avatar";
export { simpleReport, type ActionReport } from "./actionReport";
