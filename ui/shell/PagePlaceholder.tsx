import { PageHeader } from "./kit";

/** Stands in for a page that is not built yet. */
export function PagePlaceholder({ title }: { title: string }) {
  return <PageHeader title={title} />;
}
