import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { emptyDatabase, type Database } from "../../model";
import { addressBook } from "../../store/testing/fixtures";
import { freshStore, type FreshStore } from "../../store/testing/freshStore";
import { addDemoData, countDemoData, hasDemoData } from "..";

let t: FreshStore;
let entry: typeof import("./tourEntry");
let tourModule: typeof import("./tourStore");

beforeEach(async () => {
  t = await freshStore();
  // Loaded after the store, so that both share its fresh module state.
  entry = await import("./tourEntry");
  tourModule = await import("./tourStore");
});
afterEach(() => t.close());

const tour = () => tourModule.useTourStore.getState();
const demoCounts = () => countDemoData(t.state().db);
const noDemo = { contacts: 0, groups: 0, events: 0 };
const allDemo = { contacts: 12, groups: 6, events: 3 };

function endTour(): void {
  tour().finish();
  entry.removeDemoDataAfterTour();
}

describe("tour entry functions", () => {
  it.each<{ name: string; db: () => Database; added: boolean }>([
    { name: "an empty database", db: emptyDatabase, added: true },
    { name: "own records", db: addressBook, added: true },
    { name: "sample data already there", db: () => addDemoData(emptyDatabase()), added: false },
  ])("with sample data, on $name: adds them only when there are none", ({ db, added }) => {
    t.loadedWith(db());
    tour().openWelcome();
    entry.startTourWithDemoData();
    expect(tour()).toMatchObject({ phase: "tour", step: 0, demoAdded: added, startWithImport: false });
    expect(demoCounts()).toEqual(allDemo);
    expect(t.labels()).toEqual(added ? ["Übungsdaten für den Rundgang angelegt"] : []);
    expect(t.state().undo).toBeNull();
  });

  it("the sample data added for the tour leave at its end, recorded, without undo", () => {
    t.loadedWith(addressBook());
    tour().openWelcome();
    entry.startTourWithDemoData();
    endTour();
    expect(t.state().db.contacts).toEqual(addressBook().contacts);
    expect(t.state().db.groups).toEqual(addressBook().groups);
    expect(t.state().db.events).toEqual(addressBook().events);
    expect(tour()).toMatchObject({ phase: "done", demoAdded: false, demoRemoved: true });
    expect(t.labels()).toEqual(["Übungsdaten für den Rundgang angelegt", "Übungsdaten nach dem Rundgang entfernt"]);
    expect(t.state().undo).toBeNull();
  });

  it("removes them once, however often it is asked", () => {
    t.loadedWith(emptyDatabase());
    entry.startTourFromSettings();
    endTour();
    entry.removeDemoDataAfterTour();
    expect(t.labels()).toEqual(["Übungsdaten für den Rundgang angelegt", "Übungsdaten nach dem Rundgang entfernt"]);
  });

  it("leaves sample data the tour did not add", () => {
    t.loadedWith(addDemoData(emptyDatabase()));
    tour().openWelcome();
    entry.startTourWithDemoData();
    endTour();
    expect(demoCounts()).toEqual(allDemo);
    expect(tour()).toMatchObject({ demoAdded: false, demoRemoved: false });
  });

  it.each<{ name: string; db: () => Database; startWithImport: boolean }>([
    { name: "an empty database", db: emptyDatabase, startWithImport: true },
    { name: "only sample data", db: () => addDemoData(emptyDatabase()), startWithImport: true },
    { name: "own records", db: addressBook, startWithImport: false },
  ])("with own data, on $name: changes nothing, begins at the import when there is nothing own", ({ db, startWithImport }) => {
    t.loadedWith(db());
    const before = t.state().db;
    tour().openWelcome();
    entry.startTourWithOwnData();
    expect(tour()).toMatchObject({ phase: "tour", demoAdded: false, startWithImport });
    expect(t.state().db).toBe(before);
    expect(t.labels()).toEqual([]);
  });

  it.each<{ name: string; db: () => Database; added: boolean }>([
    { name: "a completely empty database", db: emptyDatabase, added: true },
    { name: "only sample data", db: () => addDemoData(emptyDatabase()), added: false },
    { name: "own records", db: addressBook, added: false },
  ])("from the settings, on $name", ({ db, added }) => {
    t.loadedWith(db());
    const hadDemo = hasDemoData(t.state().db);
    entry.startTourFromSettings();
    expect(tour()).toMatchObject({ phase: "tour", demoAdded: added, startWithImport: false });
    endTour();
    expect(demoCounts()).toEqual(hadDemo ? allDemo : noDemo);
    expect(tour().demoRemoved).toBe(added);
  });

  it("adds nothing while a tour already runs", () => {
    t.loadedWith(emptyDatabase());
    tour().startTour(false);
    entry.startTourWithDemoData();
    entry.startTourFromSettings();
    expect(demoCounts()).toEqual(noDemo);
    expect(tour().demoAdded).toBe(false);
  });
});
