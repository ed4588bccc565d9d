// The single holder of the address book in the running UI. Every change is
// one of the actions below: it builds a new database from the present one,
// the store takes it as a whole, and right after that the change wrapper
// schedules its save and records it in the history. The start, the photo
// URLs and the changes worked out in slices have files of their own.

import { create } from "zustand";
import {
  addToGroupsByName,
  countPhrase,
  draftsToContacts,
  emptyDatabase,
  newContact,
  newId,
  nowIso,
  prepareImport,
  withList,
  type Attendee,
  type ContactFields,
  type Database,
  type ImportCommit,
  type PreparedImport,
  type TempDraft,
} from "../model";
import { flushSave, reportSavesTo } from "./autosave";
import { AvatarUrlKeeper, type UrlUpdate } from "./avatarUrlKeeper";
import type { AvatarUrls } from "./avatarUrls";
import { buildChange, saveAndRecord, undoSlotFor, type BookChange, type Build, type UndoUpdate } from "./changeWrapper";
import { archiveContactsSteps, contactPatch, removeContacts, removeContactsSteps } from "./contactChanges";
import { mergeIntoTarget } from "./contactMerge";
import { setGroupsOfContact } from "./oneContactGroups";
import { eventPatch, newEvent, removeEvent } from "./eventChanges";
import { addMembers, addToGroupsSteps, newGroup, removeFromGroupsSteps, removeGroup, removeMember, updateGroupFields } from "./groupChanges";
import { appendContacts, commitImportChange, resolveConflictChange } from "./importChanges";
import { contactDisplayName, contactNameById, eventNameById, findById, groupNameById, quoted, updateById } from "./records";
import { bulkChange, replaceBook, undoToSlot, type ChangeTaker } from "./slicedChanges";
import { startBook } from "./start";
import type {
  ConflictResolution,
  ContactOverrides,
  EventFields,
  GroupChoice,
  GroupFields,
  NewContactItem,
  NewEventFields,
  NewGroupFields,
  ReplaceOptions,
  UndoSlot,
} from "./types";

export { flushSave };

export interface DataState {
  db: Database;
  /** Never false again once true. */
  loaded: boolean;
  loading: boolean;
  /** The load failure's text. */
  error: string | null;
  /** The message of the last failed save, until a save succeeds. */
  saveError: string | null;
  /** The start's recovery, repair and tag notices as one text. */
  notice: string | null;
  /** Contact id → display URL of the contact's photo. */
  avatarUrls: AvatarUrls;
  undo: UndoSlot | null;

  /** Loads the database once; never fails, a failure ends in `error`. */
  init(): Promise<void>;
  dismissNotice(): void;
  /** Puts the undo slot's database back as a change of its own. */
  performUndo(): void;
  dismissUndo(): void;

  /** Returns the new contact's id. */
  createContact(fields: ContactFields, groupNames?: readonly string[]): string;
  /** With group names the contact ends in exactly those groups; without,
   * its groups stay. */
  updateContact(id: string, fields: ContactFields, groupNames?: readonly string[]): void;
  deleteContact(id: string): void;
  toggleArchiveContact(id: string): void;
  /** A JPEG data URL, or null to remove the photo. Fails when the photo
   * cannot be stored; nothing changes then. */
  setContactAvatar(id: string, photo: string | null): Promise<void>;
  bulkDeleteContacts(ids: readonly string[]): void;
  bulkArchiveContacts(ids: readonly string[], archived: boolean): void;
  mergeContacts(targetId: string, ids: readonly string[], overrides?: ContactOverrides): void;
  commitImport(commit: ImportCommit): void;
  /** `commitImport` of a commit made ready ahead, at its time. A large one
   * is worked out in slices first, as a bulk action is; the promise
   * completes once the store has taken it. */
  commitPreparedImport(prepared: PreparedImport): Promise<void>;
  resolveImportConflict(drafts: readonly TempDraft[], resolution: ConflictResolution): void;
  /** Returns the number of contacts added. */
  bulkAddContacts(items: readonly NewContactItem[]): number;

  /** Returns the new group's id. */
  createGroup(fields: NewGroupFields): string;
  updateGroup(id: string, fields: GroupFields): void;
  deleteGroup(id: string): void;
  addContactsToGroup(groupId: string, contactIds: readonly string[]): void;
  removeContactFromGroup(groupId: string, contactId: string): void;
  /** Chosen groups go by id, so that of two groups of one name only the
   * chosen one gains the contacts; only new groups go by name. */
  bulkAddToGroups(contactIds: readonly string[], groups: GroupChoice): void;
  bulkRemoveFromGroups(contactIds: readonly string[], groupIds: readonly string[]): void;

  /** Returns the new event's id. */
  createEvent(fields: NewEventFields): string;
  updateEvent(id: string, fields: EventFields): void;
  deleteEvent(id: string): void;
  setEventAttendees(id: string, attendees: readonly Attendee[]): void;

  /** The database replaces the current one as it is. With a non-empty label
   * the change can be undone unless `undoable` is false; without a label it
   * is recorded as "Daten ersetzt". A large book is taken once its
   * difference has been worked out in slices; the promise completes when
   * the store holds it. */
  replaceAll(db: Database, label?: string, options?: ReplaceOptions): Promise<void>;
}

const contactCount = (count: number): string => countPhrase(count, "Kontakt", "Kontakte");

const avatarUrlKeeper = new AvatarUrlKeeper({
  state: () => useDataStore.getState(),
  place: (avatarUrls) => useDataStore.setState({ avatarUrls }),
});

/** Reads the photos of these contacts before the others still waiting: the
 * list names the rows it shows. */
export function preferPhotoReads(contactIds: readonly string[]): void {
  avatarUrlKeeper.prefer(contactIds);
}

export const useDataStore = create<DataState>()((set, get) => {
  /** The store holds the change's database, with the undo slot and photo
   * URLs given; then its save is scheduled and it is recorded. */
  const take = (change: BookChange, fields: Partial<Pick<DataState, "undo" | "avatarUrls">> = {}): void => {
    set({ db: change.after, ...fields });
    saveAndRecord(change);
  };
  /** `take` of a change and the photo URLs it leaves. */
  const takeWithUrls = (change: BookChange, undo: UndoUpdate, urls: UrlUpdate): void => {
    take(change, { ...undo, avatarUrls: urls.urls });
    urls.settle();
  };
  /** A plain change. */
  const change = (label: (db: Database) => string, build: Build): void => {
    const { db } = get();
    take(buildChange(db, label(db), build));
  };
  /** A change that fills the undo slot. */
  const undoableChange = (label: (db: Database) => string, build: Build): void => {
    const { db } = get();
    const made = buildChange(db, label(db), build);
    take(made, undoSlotFor(made));
  };
  const changeTaker: ChangeTaker = {
    db: () => get().db,
    take,
    /** The photo URLs follow the whole database handed over. */
    takeWhole: (made, undo) => takeWithUrls(made, undo, avatarUrlKeeper.afterWhole(get().avatarUrls, made)),
  };

  /** A merge: undoable, and the target's photo URL follows the photo the
   * merged contact keeps. */
  const mergeChange = (
    label: string,
    build: (db: Database) => { db: Database; targetId: string; sourceIds: readonly string[] } | null,
  ): void => {
    const { db, avatarUrls } = get();
    const built = build(db);
    const merge = buildChange(db, label, () => built?.db ?? db);
    // A merge that found nothing to fold keeps every photo where it is.
    if (built === null || merge.after === db) {
      take(merge, undoSlotFor(merge));
      return;
    }
    const urls = avatarUrlKeeper.afterMerge(avatarUrls, merge, built.targetId, built.sourceIds);
    takeWithUrls(merge, undoSlotFor(merge), urls);
  };

  return {
    db: emptyDatabase(),
    loaded: false,
    loading: false,
    error: null,
    saveError: null,
    notice: null,
    avatarUrls: new Map(),
    undo: null,

    async init() {
      const { loaded, loading } = get();
      if (loaded || loading) return;
      set({ loading: true, error: null });
      await startBook({
        show: (db, notice) => set({ db, loaded: true, loading: false, notice }),
        fail: (message) => set({ error: message, loading: false }),
        readPhotos: () => avatarUrlKeeper.readAll(get().db.contacts),
        users: { contacts: () => get().db.contacts, undo: () => get().undo },
      });
    },

    dismissNotice() {
      set({ notice: null });
    },

    performUndo() {
      const slot = get().undo;
      if (slot !== null) undoToSlot(changeTaker, slot);
    },

    dismissUndo() {
      set({ undo: null });
    },

    createContact(fields, groupNames) {
      const id = newId();
      const now = nowIso();
      const contact = newContact(fields, id, now);
      change(
        () => `${quoted(contactDisplayName(contact))} angelegt`,
        (db) => {
          const added: Database = { ...db, contacts: db.contacts.concat(contact) };
          return groupNames === undefined ? added : setGroupsOfContact(added, id, groupNames, now, true);
        },
      );
      return id;
    },

    updateContact(id, fields, groupNames) {
      const now = nowIso();
      change(
        (db) => `${quoted(contactNameById(db, id))} bearbeitet`,
        (db) => {
          const updated = withList(db, "contacts", updateById(db.contacts, id, contactPatch(fields), now));
          if (groupNames === undefined || updated === db) return updated;
          return setGroupsOfContact(updated, id, groupNames, now);
        },
      );
    },

    deleteContact(id) {
      undoableChange(
        (db) => `${quoted(contactNameById(db, id))} gelöscht`,
        (db) => removeContacts(db, new Set([id])),
      );
    },

    toggleArchiveContact(id) {
      const now = nowIso();
      change(
        (db) => {
          const contact = findById(db.contacts, id);
          const name = quoted(contactNameById(db, id));
          return contact?.archived === true ? `${name} aus dem Archiv geholt` : `${name} archiviert`;
        },
        (db) => withList(db, "contacts", updateById(db.contacts, id, (contact) => ({ archived: !contact.archived }), now)),
      );
    },

    async setContactAvatar(id, photo) {
      const stored = photo === null ? undefined : await avatarUrlKeeper.writePhoto(id, photo);
      const state = get();
      const now = nowIso();
      const name = quoted(contactNameById(state.db, id));
      const label = photo !== null ? `Foto von ${name} geändert` : `Foto von ${name} entfernt`;
      const changed = buildChange(state.db, label, (db) =>
        withList(db, "contacts", updateById(db.contacts, id, { avatarFile: stored?.file, avatarDataUrl: undefined }, now)),
      );
      takeWithUrls(changed, {}, avatarUrlKeeper.afterOwnPhoto(state.avatarUrls, changed, id, stored?.url));
    },

    bulkDeleteContacts(ids) {
      if (ids.length === 0) return;
      const chosen = new Set(ids);
      void bulkChange(changeTaker, ids.length, `${contactCount(ids.length)} gelöscht`, true, (db) => removeContactsSteps(db, chosen));
    },

    bulkArchiveContacts(ids, archived) {
      if (ids.length === 0) return;
      const now = nowIso();
      const chosen = new Set(ids);
      const label = `${contactCount(ids.length)} ${archived ? "archiviert" : "aus dem Archiv geholt"}`;
      void bulkChange(changeTaker, ids.length, label, false, (db) => archiveContactsSteps(db, chosen, archived, now));
    },

    mergeContacts(targetId, ids, overrides) {
      const sourceIds = ids.filter((id) => id !== targetId);
      if (sourceIds.length === 0) return;
      const now = nowIso();
      mergeChange(`${sourceIds.length + 1} Kontakte zusammengeführt`, (db) => ({
        db: mergeIntoTarget(db, targetId, sourceIds, overrides, now),
        targetId,
        sourceIds,
      }));
    },

    commitImport(commit) {
      if (commit.add.length === 0 && commit.enrich.length === 0) return;
      void get().commitPreparedImport(prepareImport(commit, nowIso()));
    },

    commitPreparedImport({ contacts, enrich, now, filled }) {
      if (contacts.length === 0 && enrich.length === 0) return Promise.resolve();
      const stored = get().db;
      // The fill-ins come worked out from the contacts stored now.
      const fillIns = filled === undefined ? undefined : new Map(filled);
      const imported = commitImportChange(stored, contacts, enrich, now, fillIns);
      // An import that only confirms what is stored is no change at all.
      if (imported.db === stored) return Promise.resolve();
      const label = contacts.length > 0 ? `${contactCount(contacts.length)} importiert` : `${contactCount(imported.enriched)} ergänzt`;
      return bulkChange(changeTaker, contacts.length + imported.enriched, label, true, function* (db) {
        return db === stored ? imported.db : commitImportChange(db, contacts, enrich, now).db;
      });
    },

    resolveImportConflict(drafts, resolution) {
      const now = nowIso();
      const label =
        resolution.kind === "merge"
          ? `${resolution.sourceIds.length + 1} Kontakte zusammengeführt`
          : "Als verschiedene Personen gemerkt";
      if (resolution.kind === "merge") {
        mergeChange(label, (db) => {
          const result = resolveConflictChange(db, drafts, resolution, now);
          return result.merge === undefined ? null : { db: result.db, ...result.merge };
        });
        return;
      }
      undoableChange(
        () => label,
        (db) => resolveConflictChange(db, drafts, resolution, now).db,
      );
    },

    bulkAddContacts(items) {
      if (items.length === 0) return 0;
      const now = nowIso();
      const added = draftsToContacts(items, now);
      undoableChange(
        () => countPhrase(added.length, "Kontakt importiert", "Kontakte importiert"),
        (db) => appendContacts(db, added, now),
      );
      return added.length;
    },

    createGroup(fields) {
      const id = newId();
      const group = newGroup(fields, id, nowIso());
      change(
        () => `Gruppe ${quoted(group.name)} angelegt`,
        (db) => ({ ...db, groups: db.groups.concat(group) }),
      );
      return id;
    },

    updateGroup(id, fields) {
      const now = nowIso();
      const { db } = get();
      const present = groupNameById(db, id);
      const update = updateGroupFields(db, id, fields, now);
      // Decided by what the rename did, not by comparing names: "Team" to
      // "TEAM" while "team" exists is a merge too.
      if (update.mergedFrom !== null) {
        const label = `Gruppen ${quoted(present)} und ${quoted(update.mergedFrom)} zusammengelegt`;
        undoableChange(
          () => label,
          () => update.db,
        );
        return;
      }
      change(
        () => `Gruppe ${quoted(present)} bearbeitet`,
        () => update.db,
      );
    },

    deleteGroup(id) {
      undoableChange(
        (db) => `Gruppe ${quoted(groupNameById(db, id))} gelöscht`,
        (db) => removeGroup(db, id),
      );
    },

    addContactsToGroup(groupId, contactIds) {
      const now = nowIso();
      change(
        (db) => `${contactCount(contactIds.length)} zu Gruppe ${quoted(groupNameById(db, groupId))} hinzugefügt`,
        (db) => addMembers(db, groupId, contactIds, now),
      );
    },

    removeContactFromGroup(groupId, contactId) {
      const now = nowIso();
      change(
        (db) => `${quoted(contactNameById(db, contactId))} aus Gruppe ${quoted(groupNameById(db, groupId))} entfernt`,
        (db) => removeMember(db, groupId, contactId, now),
      );
    },

    bulkAddToGroups(contactIds, { groupIds, newNames }) {
      const names = newNames.map((name) => name.trim()).filter((name) => name !== "");
      if (contactIds.length === 0 || (groupIds.length === 0 && names.length === 0)) return;
      const now = nowIso();
      const groups = new Set(groupIds);
      const chosen = new Set(contactIds);
      const targets = [...get().db.groups.filter((group) => groups.has(group.id)).map((group) => group.name), ...names];
      const target = targets.length === 1 ? `Gruppe ${quoted(targets[0])}` : `${targets.length} Gruppen`;
      void bulkChange(changeTaker, contactIds.length, `${contactCount(contactIds.length)} zu ${target} hinzugefügt`, false, function* (db) {
        const joined = yield* addToGroupsSteps(db, chosen, groups, now);
        return addToGroupsByName(joined, contactIds, names, now);
      });
    },

    bulkRemoveFromGroups(contactIds, groupIds) {
      if (contactIds.length === 0 || groupIds.length === 0) return;
      const now = nowIso();
      const groups = new Set(groupIds);
      const chosen = new Set(contactIds);
      const names = get().db.groups.filter((group) => groups.has(group.id)).map((group) => group.name);
      const target = names.length === 1 ? `Gruppe ${quoted(names[0])}` : `${names.length} Gruppen`;
      void bulkChange(changeTaker, contactIds.length, `${contactCount(contactIds.length)} aus ${target} entfernt`, false, (db) =>
        removeFromGroupsSteps(db, chosen, groups, now),
      );
    },

    createEvent(fields) {
      const id = newId();
      const event = newEvent(fields, id, nowIso());
      change(
        () => `Event ${quoted(event.name)} angelegt`,
        (db) => ({ ...db, events: db.events.concat(event) }),
      );
      return id;
    },

    updateEvent(id, fields) {
      const now = nowIso();
      change(
        (db) => `Event ${quoted(eventNameById(db, id))} bearbeitet`,
        (db) => withList(db, "events", updateById(db.events, id, eventPatch(fields), now)),
      );
    },

    deleteEvent(id) {
      undoableChange(
        (db) => `Event ${quoted(eventNameById(db, id))} gelöscht`,
        (db) => removeEvent(db, id),
      );
    },

    setEventAttendees(id, attendees) {
      const now = nowIso();
      change(
        (db) => `Teilnehmer von Event ${quoted(eventNameById(db, id))} geändert`,
        (db) => withList(db, "events", updateById(db.events, id, { attendees: attendees.slice() }, now)),
      );
    },

    replaceAll(db, label, options) {
      const undoLabel = (options?.undoable ?? label !== undefined) && typeof label === "string" && label !== "" ? label : null;
      return replaceBook(changeTaker, db, undoLabel ?? label ?? "Daten ersetzt", undoLabel !== null);
    },
  };
});

reportSavesTo({
  saved() {
    if (useDataStore.getState().saveError !== null) useDataStore.setState({ saveError: null });
  },
  failed(message) {
    useDataStore.setState({ saveError: message });
  },
});
