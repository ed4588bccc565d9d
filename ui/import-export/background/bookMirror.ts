// The worker's copy of what planning needs from the address book, kept up to
// date by the page's edits of the records that changed.

import type { Contact, DistinctPersonSet, Group } from "../../model";
import { StoredContactsIndex } from "../planner";
import type { BookEdit } from "./protocol";

export class BookMirror {
  /** The stored contacts, with their keys. */
  readonly contacts = new StoredContactsIndex();
  groups: readonly Group[] = [];
  distinctPersons: readonly DistinctPersonSet[] = [];

  apply(edit: BookEdit): void {
    if (edit.part === "distinctPersons") {
      this.distinctPersons = edit.sets;
      return;
    }
    const { start, deleteCount } = edit;
    if (edit.part === "contacts") {
      this.contacts.splice(start, deleteCount, JSON.parse(edit.records) as Contact[]);
    } else {
      // A new list each time: the planner keeps what it works out about a
      // list of groups with that list.
      const insert = JSON.parse(edit.records) as Group[];
      this.groups = this.groups.slice(0, start).concat(insert, this.groups.slice(start + deleteCount));
    }
  }
}
