import { CalendarDays, FolderKanban, History, Settings, Users, type LucideIcon } from "lucide-react";
import type { ShortcutId } from "./shortcuts";

export interface NavItem {
  to: string;
  label: string;
  icon: LucideIcon;
  /** Marks the item for the guided tour as "nav-" + tour. */
  tour: string;
  shortcut: ShortcutId;
}

export const navItems: readonly NavItem[] = [
  { to: "/contacts", label: "Kontakte", icon: Users, tour: "contacts", shortcut: "contacts" },
  { to: "/groups", label: "Gruppen", icon: FolderKanban, tour: "groups", shortcut: "groups" },
  { to: "/events", label: "Events", icon: CalendarDays, tour: "events", shortcut: "events" },
  { to: "/history", label: "Verlauf", icon: History, tour: "history", shortcut: "history" },
  { to: "/settings", label: "Einstellungen", icon: Settings, tour: "settings", shortcut: "settings" },
];
