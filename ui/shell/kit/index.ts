export { joinClasses, type ClassValue } from "./joinClasses";
export { Button, buttonSizes, buttonVariants, type ButtonProps, type ButtonSize, type ButtonVariant } from "./Button";
export { Input, textFieldCalmClasses, textFieldClasses, type InputProps } from "./Input";
export { Textarea, type TextareaProps } from "./Textarea";
export { Card } from "./Card";
export { Badge, badgeTones, type BadgeProps, type BadgeTone } from "./Badge";
export { PageHeader, type PageHeaderProps } from "./PageHeader";
export { EmptyState, type EmptyStateProps } from "./EmptyState";
export { CloseButton, type CloseButtonProps } from "./CloseButton";
export { Modal, modalWidths, type ModalProps, type ModalSize } from "./Modal";
export { focusableSelector, keepTabInside } from "./focusTrap";
export { ConfirmDialog, type ConfirmDialogProps, type ConfirmTone } from "./ConfirmDialog";
export { ProductInitial } from "./ProductInitial";
export { TickBox } from "./TickBox";
export { KeyCaps, type KeyCapsProps, type KeyCapsTone } from "./KeyCaps";
export { AvatarFace, avatarSizes, type AvatarFaceProps, type AvatarSize } from "./Avatar";
export { avatarGradientFor, avatarGradients, initialsOf, type AvatarGradient } from "./avatarLook";
export {
  aboveTourAttribute,
  aboveTourDialogHas,
  aboveTourLayerZ,
  dropOntoZoneAttribute,
  dropThroughAttribute,
  dropZoneAttribute,
  modalLayerZ,
  onboardingDialogZ,
  tourLayerZ,
} from "./layers";
export { focusNeighbours, overscanRows, rowPieces, rowWindow, windowStep, type RowPiece, type RowWindow } from "./rowWindow";
export { rowHeightMemory, useRowWindow, type RowHeightMemory, type RowWindowOptions, type RowWindowState } from "./useRowWindow";
export { ListGap } from "./ListGap";
export {
  focusFallbackAttribute,
  focusKeyAttribute,
  handFocusTo,
  registerFocusTaker,
  rescueFocus,
  rescueFocusSoon,
  useFocusWatch,
  useRescueFocusOnUnmount,
  useRescueFocusWhenHidden,
  type FocusTaker,
  type RescueOptions,
} from "./focusRescue";
export { SelectionCount } from "./SelectionCount";
export { LiveRegion, type LiveRegionKind, type LiveRegionProps } from "./LiveRegion";
export { Announcer, announce } from "./announcer";
