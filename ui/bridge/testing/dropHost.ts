// A stand-in for the host's side of file drops: it answers the event
// subscriptions and "plugin:drop|read_file" as the host does, and drops files
// by sending window://files-dropped.

import { deliverEvent } from "../events";
import { setTransport, type InvokeArgs, type Transport } from "../invoke";
import { filesDroppedEvent, readDroppedFileCommand } from "../droppedFiles";

export class DropHost {
  /** Token → bytes of the latest drop only. */
  private readonly byToken = new Map<string, Uint8Array>();
  private nextToken = 1;
  private nextEventId = 1;
  readonly listening = new Set<number>();

  /** Answers the drop's calls; any other goes to `others` (the file
   * service's stand-in, say) when given. */
  install(others?: Transport): () => void {
    setTransport(async (command: string, args: InvokeArgs, body?: Uint8Array) => {
      if (command === "plugin:event|listen" && args.event === filesDroppedEvent) {
        const id = this.nextEventId++;
        this.listening.add(id);
        return id;
      }
      if (command === "plugin:event|unlisten") {
        this.listening.delete(args.eventId as number);
        return null;
      }
      if (command === readDroppedFileCommand) {
        const bytes = typeof args.token === "string" ? this.byToken.get(args.token) : undefined;
        if (!bytes) throw "Die Datei ist nicht mehr verfügbar.";
        return bytes.slice();
      }
      if (others) return others(command, args, body);
      throw `Unbekannter Befehl „${command}“.`;
    });
    return () => setTransport(null);
  }

  /** Drops the files at (x, y); the tokens of the drop before are gone. */
  drop(x: number, y: number, files: { name: string; text: string }[]): void {
    this.byToken.clear();
    const wire = files.map(({ name, text }) => {
      // Copied into this realm's Uint8Array: the encoder may belong to another.
      const bytes = new Uint8Array(new TextEncoder().encode(text));
      const token = `token-${this.nextToken++}`;
      this.byToken.set(token, bytes);
      return { name, size: bytes.length, token };
    });
    deliverEvent(filesDroppedEvent, { x, y, files: wire });
  }
}
