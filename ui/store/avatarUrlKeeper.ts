// The store's photo URLs follow its contacts. Each change works out the map
// it leaves; once the store holds that map, the URLs it dropped are freed and
// the photos it still lacks are read in the background, a few at a time,
// and placed where they still fit.

import type { Contact, Database } from "../model";
import { loadAvatarUrl, saveAvatarImage } from "../storage";
import {
  carryAvatarUrl,
  placeLoadedUrls,
  refreshAvatarUrls,
  refreshAvatarUrlsByChanges,
  releaseDroppedUrls,
  type AvatarUrls,
} from "./avatarUrls";
import type { BookChange } from "./changeWrapper";
import { PhotoReads } from "./photoReads";
import { findById } from "./records";

/** The store as the keeper sees it. */
export interface AvatarUrlHolder {
  state(): { db: Database; avatarUrls: AvatarUrls };
  place(urls: AvatarUrls): void;
}

/** The map a change leaves, and what follows once the store holds it. */
export interface UrlUpdate {
  urls: AvatarUrls;
  /** Frees the URLs the store no longer holds and reads the photos it
   * lacks; run right after the store has taken `urls`. */
  settle(): void;
}

/** A photo as stored: its file and its display URL, if it could be read. */
export interface StoredPhoto {
  file: string;
  url: string | undefined;
}

export class AvatarUrlKeeper {
  private readonly reads: PhotoReads;

  constructor(holder: AvatarUrlHolder) {
    this.reads = new PhotoReads(loadAvatarUrl, (photos) => {
      const { db, avatarUrls } = holder.state();
      const urls = placeLoadedUrls(avatarUrls, db.contacts, photos);
      if (urls !== null) holder.place(urls);
    });
  }

  /** Reads the photos of these contacts before the others still waiting. */
  prefer(contactIds: readonly string[]): void {
    this.reads.prefer(contactIds);
  }

  /** Reads the photos of all these contacts. */
  readAll(contacts: readonly Contact[]): void {
    const photos: [string, string][] = [];
    for (const contact of contacts) if (contact.avatarFile) photos.push([contact.id, contact.avatarFile]);
    this.reads.add(photos);
  }

  /** After a change that hands over a whole database. With the change's
   * difference known, only its contacts are looked at. */
  afterWhole(urls: AvatarUrls, change: BookChange): UrlUpdate {
    const refresh =
      change.changes === undefined
        ? refreshAvatarUrls(urls, change.before, change.after)
        : refreshAvatarUrlsByChanges(urls, change.changes);
    return {
      urls: refresh.urls,
      settle: () => {
        releaseDroppedUrls(urls, refresh.urls);
        // The photos that came back or changed, placed when they arrive.
        this.reads.add(refresh.load);
      },
    };
  }

  /** After a merge: the target's URL follows the photo the merged contact
   * keeps. */
  afterMerge(urls: AvatarUrls, change: BookChange, targetId: string, sourceIds: readonly string[]): UrlUpdate {
    const carried = carryAvatarUrl(urls, change.before, change.after, targetId, sourceIds);
    return { urls: carried, settle: () => releaseDroppedUrls(urls, carried) };
  }

  /** Writes the photo, a JPEG data URL, as the contact's photo file and
   * reads its display URL. Fails when the file cannot be written. */
  async writePhoto(contactId: string, photo: string): Promise<StoredPhoto> {
    const file = await saveAvatarImage(contactId, photo);
    return { file, url: await loadAvatarUrl(file) };
  }

  /** After the contact's photo was set to the one with this URL, or
   * removed. */
  afterOwnPhoto(urls: AvatarUrls, change: BookChange, contactId: string, url: string | undefined): UrlUpdate {
    const map = new Map(urls);
    const replaced = map.get(contactId);
    // The contact may have gone while the photo was written.
    const shown = url !== undefined && findById(change.after.contacts, contactId) !== undefined;
    if (shown) map.set(contactId, url);
    else map.delete(contactId);
    return {
      urls: map,
      settle: () => {
        if (replaced !== undefined) URL.revokeObjectURL(replaced);
        if (!shown && url !== undefined) URL.revokeObjectURL(url);
      },
    };
  }
}
