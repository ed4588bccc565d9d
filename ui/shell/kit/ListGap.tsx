/** Stands in, inside a windowed list, for rows that are not rendered. */
export function ListGap({ height }: { height: number }) {
  return <li aria-hidden="true" style={{ height }} />;
}
