import type { Contact } from "../../model";

// The pickers and a group's member list compare with the default locale, not
// German. One collator for all: making one per comparison costs far more than
// the comparison itself.
const defaultCollator = new Intl.Collator();

/** Last name immediately followed by first name: "BergenAnn" sorts before
 * "BergZoe", as a key with a blank would not. */
export function nameKey(contact: Contact): string {
  return contact.lastName + contact.firstName;
}

/** The contacts sorted by `nameKey`; equal keys keep their given order. */
export function sortedByName(contacts: readonly Contact[]): Contact[] {
  const keyed = contacts.map((contact) => ({ contact, key: nameKey(contact) }));
  keyed.sort((a, b) => defaultCollator.compare(a.key, b.key));
  return keyed.map((entry) => entry.contact);
}

// Records are never changed in place, so a list sorted once stays right for
// as long as the store holds that same array.
const sortedLists = new WeakMap<readonly Contact[], readonly Contact[]>();

/** All the contacts sorted by `nameKey`, remembered per contacts list: the
 * pickers open again and again over 50,000 contacts that rarely change. */
export function contactsByName(contacts: readonly Contact[]): readonly Contact[] {
  let sorted = sortedLists.get(contacts);
  if (sorted === undefined) {
    sorted = sortedByName(contacts);
    sortedLists.set(contacts, sorted);
  }
  return sorted;
}

/** The line under a contact's name: the e-mail address, else the company. */
export function contactSubline(contact: Contact): string | undefined {
  return contact.email || contact.company || undefined;
}
