// The single holder of the address book in the running UI. Every change is
// one of the actions below: it builds a new database, passes the change
// wrapper (save, history, undo slot) and replaces the old value as a whole.

import { create } from "zustand";
import {
  addToGroupsByName,
  countPhrase,
  emptyDatabase,
  newId,
  nowIso,
  runNow,
  withList,
  type Attendee,
  type Database,
  type Steps,
} from "../model";
import { errorMessage, type HistoryChange } from "../history";
import { loadAvatarUrl, loadDatabase, saveAvatarImage, type LoadResult } from "../storage";
import { afterNextFrame } from "./afterFrame";
import { flushSave, reportSavesTo, saveLoadedDatabase } from "./autosave";
import {
  carryAvatarUrl,
  placeLoadedUrls,
  refreshAvatarUrls,
  refreshAvatarUrlsByChanges,
  releaseDroppedUrls,
  type AvatarUrls,
} from "./avatarUrls";
import { prepareBook, steppedFromIds, steppedUndoFromContacts, workOutInSlices } from "./changeSteps";
import { applyChange, applyUndoableChange, applyWorkedOutChange, undoSlotFor, type Build } from "./changeWrapper";
import {
  archiveContactsSteps,
  contactPatch,
  newContact,
  removeContacts,
  removeContactsSteps,
} from "./contactChanges";
import { mergeIntoTarget } from "./contactMerge";
import { setGroupsOfContact } from "./oneContactGroups";
import { eventPatch, newEvent, removeEvent } from "./eventChanges";
import { addMembers, addToGroupsSteps, newGroup, removeFromGroupsSteps, removeGroup, removeMember, updateGroupFields } from "./groupChanges";
import { appendContacts, commitImportChange, draftsToContacts, prepareImport, resolveConflictChange } from "./importChanges";
import { scheduleAvatarCleanup } from "./photoCleanup";
import { PhotoReads } from "./photoReads";
import { contactDisplayName, contactNameById, eventNameById, findById, groupNameById, quoted, updateById } from "./records";
import { startDailyBackup } from "./startBackup";
import { startNotice } from "./startNotices";
import type {
  ConflictResolution,
  ContactFields,
  ContactOverrides,
  EventFields,
  GroupChoice,
  GroupFields,
  ImportCommit,
  NewContactItem,
  NewEventFields,
  NewGroupFields,
  PreparedImport,
  ReplaceOptions,
  TempDraft,
  UndoSlot,
} from "./types";
import { rememberWrittenPhotos } from "./writtenPhotos";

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

/** The photos read in the background; each batch is placed where it still
 * fits the contacts. */
const photoReads = new PhotoReads(loadAvatarUrl, (photos) => {
  const state = useDataStore.getState();
  const urls = placeLoadedUrls(state.avatarUrls, state.db.contacts, photos);
  if (urls !== null) useDataStore.setState({ avatarUrls: urls });
});

/** Reads the photos of these contacts before the others still waiting: the
 * list names the rows it shows. */
export function preferPhotoReads(contactIds: readonly string[]): void {
  photoReads.prefer(contactIds);
}

function photosOf(contacts: Database["contacts"]): [string, string][] {
  const photos: [string, string][] = [];
  for (const contact of contacts) if (contact.avatarFile) photos.push([contact.id, contact.avatarFile]);
  return photos;
}

/** The undo slot whose undo is being worked out, so that a second ⌘Z
 * meanwhile does not start it again. */
let undoBeingWorkedOut: UndoSlot | null = null;

export const useDataStore = create<DataState>()((set, get) => {
  /** A plain change as one update of the store. */
  const change = (label: (db: Database) => string, build: Build): void => {
    set((state) => applyChange(state, label(state.db), build));
  };
  /** An undoable change as one update of the store. */
  const undoable = (label: (db: Database) => string, build: Build): void => {
    set((state) => applyUndoableChange(state, label(state.db), build));
  };

  /** A bulk change: at once for a few ids, else worked out in slices from
   * the present database and then taken in one update, or built anew at
   * once from the database of that moment when another change came first. */
  const bulk = (count: number, label: string, undoable: boolean, build: (db: Database) => Steps<Database>): Promise<void> => {
    const apply = undoable ? applyUndoableChange : applyChange;
    const atOnce = () => set((state) => apply(state, label, (db) => runNow(build(db))));
    if (count < steppedFromIds) {
      atOnce();
      return Promise.resolve();
    }
    return workOutInSlices(
      label,
      get().db,
      build,
      ({ before, after, changes, entry }) => {
        if (get().db !== before) return atOnce();
        set((state) => {
          const result = applyWorkedOutChange(state, label, after, changes, entry);
          return undoable ? { ...result, ...undoSlotFor(label, before, after) } : result;
        });
      },
      atOnce,
    );
  };

  /** A change that hands over a whole database; the photo URLs follow it.
   * With the change's difference known, only its contacts are looked at. */
  const replaceWhole = (
    apply: (state: DataState) => { db: Database; undo?: UndoSlot | null; changes?: HistoryChange[] },
  ): void => {
    let before: AvatarUrls = get().avatarUrls;
    let after: AvatarUrls = before;
    let load: [string, string][] = [];
    set((state) => {
      const { changes, ...result } = apply(state);
      const refresh =
        changes === undefined
          ? refreshAvatarUrls(state.avatarUrls, state.db, result.db)
          : refreshAvatarUrlsByChanges(state.avatarUrls, changes);
      before = state.avatarUrls;
      after = refresh.urls;
      load = refresh.load;
      return { ...result, avatarUrls: refresh.urls };
    });
    releaseDroppedUrls(before, after);
    // The photos that came back or changed, placed when they arrive.
    photoReads.add(load);
  };

  /** A merge: undoable, and the target's photo URL follows the photo the
   * merged contact keeps. */
  const mergeChange = (
    label: string,
    build: (db: Database) => { db: Database; targetId: string; sourceIds: readonly string[] } | null,
  ): void => {
    let before: AvatarUrls = get().avatarUrls;
    let after: AvatarUrls = before;
    set((state) => {
      const built = build(state.db);
      const result = applyUndoableChange(state, label, (db) => built?.db ?? db);
      // A merge that found nothing to fold keeps every photo where it is.
      if (built === null || result.db === state.db) return result;
      const { targetId, sourceIds } = built;
      before = state.avatarUrls;
      after = carryAvatarUrl(state.avatarUrls, state.db, result.db, targetId, sourceIds);
      return { ...result, avatarUrls: after };
    });
    releaseDroppedUrls(before, after);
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
      let result: LoadResult;
      try {
        result = await loadDatabase();
      } catch (error) {
        set({ error: errorMessage(error), loading: false });
        return;
      }
      const { db } = result;
      // The views' costly parts are worked out in slices first, so that the
      // first render of a large book does not hold the page for long.
      await prepareBook(db);
      // The file on disk holds this state, or the save below will; its
      // photos stay until a later start, whatever changes meanwhile.
      rememberWrittenPhotos(db);
      set({ db, loaded: true, loading: false, notice: startNotice(result) });
      if (result.needsSave) saveLoadedDatabase(db, result.source === "bak" ? "copy" : "elsewhere");
      // The first page is drawn first: reading the photos, the day's backup
      // and the history would each hold its rows back.
      void afterNextFrame().then(() => {
        photoReads.add(photosOf(get().db.contacts));
        const startBackup = startDailyBackup(db);
        scheduleAvatarCleanup({ contacts: () => get().db.contacts, undo: () => get().undo, startBackup });
      });
    },

    dismissNotice() {
      set({ notice: null });
    },

    performUndo() {
      const slot = get().undo;
      if (slot === null || slot === undoBeingWorkedOut) return;
      const label = `Zurückgenommen: ${slot.label}`;
      const undoNow = (state: DataState) => ({ ...applyChange(state, label, () => slot.db), undo: null });
      if (Math.max(slot.db.contacts.length, get().db.contacts.length) < steppedUndoFromContacts) {
        replaceWhole(undoNow);
        return;
      }
      // A large book: the difference to the slot's database is worked out
      // in slices first.
      undoBeingWorkedOut = slot;
      void workOutInSlices(
        label,
        get().db,
        function* () {
          return slot.db;
        },
        ({ before, after, changes, entry }) =>
          replaceWhole((state) =>
            state.db === before ? { ...applyWorkedOutChange(state, label, after, changes, entry), undo: null, changes } : undoNow(state),
          ),
        () => replaceWhole(undoNow),
      ).finally(() => {
        if (undoBeingWorkedOut === slot) undoBeingWorkedOut = null;
      });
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
      undoable(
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
      let file: string | undefined;
      let url: string | undefined;
      if (photo !== null) {
        file = await saveAvatarImage(id, photo);
        url = await loadAvatarUrl(file);
      }
      let replaced: string | undefined;
      let unused: string | undefined;
      set((state) => {
        const now = nowIso();
        const name = quoted(contactNameById(state.db, id));
        const label = photo !== null ? `Foto von ${name} geändert` : `Foto von ${name} entfernt`;
        const result = applyChange(state, label, (db) =>
          withList(db, "contacts", updateById(db.contacts, id, { avatarFile: file, avatarDataUrl: undefined }, now)),
        );
        const avatarUrls = new Map(state.avatarUrls);
        replaced = avatarUrls.get(id);
        // The contact may have gone while the photo was written.
        if (url !== undefined && findById(result.db.contacts, id) !== undefined) avatarUrls.set(id, url);
        else {
          avatarUrls.delete(id);
          unused = url;
        }
        return { ...result, avatarUrls };
      });
      if (replaced !== undefined) URL.revokeObjectURL(replaced);
      if (unused !== undefined) URL.revokeObjectURL(unused);
    },

    bulkDeleteContacts(ids) {
      if (ids.length === 0) return;
      const chosen = new Set(ids);
      void bulk(ids.length, `${contactCount(ids.length)} gelöscht`, true, (db) => removeContactsSteps(db, chosen));
    },

    bulkArchiveContacts(ids, archived) {
      if (ids.length === 0) return;
      const now = nowIso();
      const chosen = new Set(ids);
      const label = `${contactCount(ids.length)} ${archived ? "archiviert" : "aus dem Archiv geholt"}`;
      void bulk(ids.length, label, false, (db) => archiveContactsSteps(db, chosen, archived, now));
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
      const change = commitImportChange(stored, contacts, enrich, now, fillIns);
      // An import that only confirms what is stored is no change at all.
      if (change.db === stored) return Promise.resolve();
      const label = contacts.length > 0 ? `${contactCount(contacts.length)} importiert` : `${contactCount(change.enriched)} ergänzt`;
      return bulk(contacts.length + change.enriched, label, true, function* (db) {
        return db === stored ? change.db : commitImportChange(db, contacts, enrich, now).db;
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
      undoable(
        () => label,
        (db) => resolveConflictChange(db, drafts, resolution, now).db,
      );
    },

    bulkAddContacts(items) {
      if (items.length === 0) return 0;
      const now = nowIso();
      const added = draftsToContacts(items, now);
      undoable(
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
      set((state) => {
        const present = groupNameById(state.db, id);
        const update = updateGroupFields(state.db, id, fields, now);
        // Decided by what the rename did, not by comparing names: "Team" to
        // "TEAM" while "team" exists is a merge too.
        if (update.mergedFrom !== null) {
          const label = `Gruppen ${quoted(present)} und ${quoted(update.mergedFrom)} zusammengelegt`;
          return applyUndoableChange(state, label, () => update.db);
        }
        return applyChange(state, `Gruppe ${quoted(present)} bearbeitet`, () => update.db);
      });
    },

    deleteGroup(id) {
      undoable(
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
      const { db } = get();
      const targets = [...db.groups.filter((group) => groups.has(group.id)).map((group) => group.name), ...names];
      const target = targets.length === 1 ? `Gruppe ${quoted(targets[0])}` : `${targets.length} Gruppen`;
      void bulk(contactIds.length, `${contactCount(contactIds.length)} zu ${target} hinzugefügt`, false, function* (db) {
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
      void bulk(contactIds.length, `${contactCount(contactIds.length)} aus ${target} entfernt`, false, (db) =>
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
      undoable(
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
      const text = undoLabel ?? label ?? "Daten ersetzt";
      const replaceNow = (state: DataState) =>
        undoLabel !== null ? applyUndoableChange(state, undoLabel, () => db) : applyChange(state, text, () => db);
      if (Math.max(db.contacts.length, get().db.contacts.length) < steppedUndoFromContacts) {
        replaceWhole(replaceNow);
        return Promise.resolve();
      }
      // A large book: its difference for the history is worked out in
      // slices first, and the photo URLs then follow only the contacts in it.
      return workOutInSlices(
        text,
        get().db,
        function* () {
          return db;
        },
        ({ before, after, changes, entry }) =>
          replaceWhole((state) => {
            if (state.db !== before) return replaceNow(state);
            const result = applyWorkedOutChange(state, text, after, changes, entry);
            return { ...result, ...(undoLabel !== null ? undoSlotFor(undoLabel, before, after) : {}), changes };
          }),
        () => replaceWhole(replaceNow),
      );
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
