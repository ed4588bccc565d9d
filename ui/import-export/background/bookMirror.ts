// The worker's copy of what planning needs from the address book, kept up to
// date by the page's edits of the records that changed.

import type { DistinctPersonSet, Group } from "../../model";
import { StoredContactsIndex } from "../planner";
import type { BookEdit } from "./protocol";

export class BookMirror {
  /** The stored contacts, with their keys. */
  readonly contacts = new StoredContactsIndex();
  groups: readonly Group[] = [];
  distinctPersons: readonly DistinctPersonSet[] = [];

  apply(edit: BookEdit): void {
    if (edit.part === "contacts") {
      const { start, deleteCount, insert } = edit.edit;
      this.contacts.splice(start, deleteCount, insert);
    } else if (edit.part === "groups") {
      const { start, deleteCount, insert } = edit.edit;
      // A new list each time: the planner keeps what it works out about a
      // list of groups with that list.
      this.groups = this.groups.slice(0, start).concat(insert, this.groups.slice(start + deleteCount));
    } else {
      this.distinctPersons = edit.sets;
    }
  }
}
