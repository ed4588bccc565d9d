/** The product's initial as a stroked letter mark in the current colour. */
export function ProductInitial({ className }: { className?: string }) {
  return (
    <svg
      viewBox="0 0 17 28"
      aria-hidden="true"
      fill="none"
      stroke="currentColor"
      strokeWidth={4.2}
      strokeLinecap="round"
      strokeLinejoin="round"
      className={className}
    >
      <path d="M2.6 25.9V2.6h6a6 6 0 0 1 0 12h-6" />
    </svg>
  );
}
