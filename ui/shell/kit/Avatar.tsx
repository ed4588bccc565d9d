import { joinClasses } from "./joinClasses";
import { avatarGradientFor, initialsOf } from "./avatarLook";

export const avatarSizes = {
  md: "h-10 w-10 text-sm",
  xs: "h-6 w-6 text-[10px]",
  sm: "h-8 w-8 text-xs",
  lg: "h-14 w-14 text-base",
  xl: "h-24 w-24 text-2xl",
} as const;

export type AvatarSize = keyof typeof avatarSizes;

export interface AvatarFaceProps {
  firstName: string;
  lastName: string;
  /** The picture to show; the initials without one. */
  picture?: string;
  size?: AvatarSize;
  className?: string;
}

/** The avatar's disc for a picture already at hand: it reads no store, so a
 * list of many rows can hand each its photo from one subscription. */
export function AvatarFace({ firstName, lastName, picture, size = "md", className }: AvatarFaceProps) {
  return (
    <span
      className={joinClasses(
        "relative inline-flex shrink-0 items-center justify-center overflow-hidden rounded-full bg-gradient-to-br font-semibold text-white shadow-soft ring-2 ring-white",
        avatarGradientFor(`${firstName} ${lastName}`),
        avatarSizes[size],
        className,
      )}
    >
      {picture ? (
        <img src={picture} alt="" draggable={false} className="absolute inset-0 h-full w-full object-cover" />
      ) : (
        <span aria-hidden="true">{initialsOf(firstName, lastName)}</span>
      )}
    </span>
  );
}
