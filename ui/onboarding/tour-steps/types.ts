import type { LucideIcon } from "lucide-react";

/** The contact the tour shows as its example. */
export interface TourContact {
  id: string;
  /** The trimmed first name, or the full name when there is none. */
  firstName: string;
  fullName: string;
  /** A few letters of the name that find the contact in the search. */
  probe: string;
}

/** The group the tour shows as its example. */
export interface TourGroup {
  id: string;
  name: string;
  /** The group lists the example contact. */
  withContact: boolean;
}

/** What the tour knows about the database when it starts. */
export interface TourContext {
  contact: TourContact | null;
  group: TourGroup | null;
  /** Some group has at least one active member, so the list shows its chips. */
  hasGroupChips: boolean;
  /** The database holds sample data. */
  demo: boolean;
  /** The tour begins with the import. */
  startWithImport: boolean;
  /** The tour itself added the sample data, so they leave at its end. When
   * not known, sample data in the database count as added by the tour. */
  demoAdded?: boolean;
}

export type TourPlacement = "right" | "left" | "top" | "bottom";

export type TourStepId =
  | "import-first"
  | "contacts"
  | "search"
  | "row"
  | "profile"
  | "groups"
  | "one-place"
  | "bulk"
  | "group-filter"
  | "duplicates"
  | "csv"
  | "new-contact"
  | "events"
  | "history"
  | "backup"
  | "safety";

export interface TourStep {
  id: TourStepId;
  /** The route path the step shows. */
  route: string;
  /** CSS selector of the element to highlight. */
  target: string;
  icon: LucideIcon;
  /** Marks one of the most important steps. */
  emphasis?: boolean;
  title: string;
  body: string;
  tip?: string;
  /** The preferred side of the card. */
  placement: TourPlacement;
  /** CSS selector of the drop zone inside the target that the step asks
   * for files: the card leaves it free and takes files dropped on itself
   * for it. */
  dropZone?: string;
  /** The id of the contact whose row of the contact list the step points
   * at: the list renders only the rows near the view, and brings this one
   * into it. */
  contactRow?: string;
}
