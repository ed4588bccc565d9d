import { forwardRef, type ButtonHTMLAttributes } from "react";
import { joinClasses } from "./joinClasses";

export const buttonVariants = {
  primary:
    "bg-gradient-to-br from-indigo-600 to-violet-600 text-white shadow-glow enabled:hover:-translate-y-0.5 enabled:hover:brightness-105 enabled:hover:shadow-glow-lift enabled:active:translate-y-0 enabled:active:brightness-95",
  secondary:
    "border border-edge bg-white text-slate-900 shadow-soft [&_svg]:text-brand enabled:hover:-translate-y-0.5 enabled:hover:border-indigo-200 enabled:hover:shadow-lift enabled:active:translate-y-0",
  ghost: "bg-transparent text-slate-600 enabled:hover:bg-slate-900/5 enabled:hover:text-slate-900",
  danger:
    "bg-gradient-to-br from-rose-500 to-rose-600 text-white shadow-[0_8px_24px_-6px_rgba(225,29,72,0.45)] enabled:hover:-translate-y-0.5 enabled:hover:brightness-105 enabled:active:translate-y-0 enabled:active:brightness-95",
} as const;

export const buttonSizes = {
  md: "h-9 gap-2 rounded-btn px-4 text-sm",
  sm: "h-8 gap-1.5 rounded-lg px-3 text-xs",
  lg: "h-11 gap-2 rounded-btn px-5 text-base",
} as const;

export type ButtonVariant = keyof typeof buttonVariants;
export type ButtonSize = keyof typeof buttonSizes;

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
}

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { variant = "primary", size = "md", type = "button", className, ...rest },
  ref,
) {
  return (
    <button
      ref={ref}
      type={type}
      className={joinClasses(
        "inline-flex items-center justify-center whitespace-nowrap font-semibold tracking-[-0.01em] transition-all duration-200 ease-brand disabled:cursor-not-allowed disabled:opacity-50",
        buttonVariants[variant],
        buttonSizes[size],
        className,
      )}
      {...rest}
    />
  );
});
Button.displayName = "Button";
