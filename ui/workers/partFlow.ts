// The worker's side of a job that answers in parts: the parts go out no
// faster than the page takes them in, so that neither side holds a whole
// long answer at once and the page takes one part in a task of its own.

import type { JobProtocol } from "./protocol";

interface Sending {
  /** Parts posted and not yet taken in by the page. */
  untaken: number;
  /** The sending that waits for the page. */
  wake: (() => void) | null;
}

/** `Taken` is the page's word that it has taken in a part, among the
 * messages `To` to the worker. */
export class PartFlow<To, Taken extends To = To> {
  private readonly sending = new Map<number, Sending>();

  /** `underWay`: the parts of a job that may be posted and not yet taken in. */
  constructor(
    private readonly protocol: Pick<JobProtocol<To, unknown>, "takenOf">,
    private readonly underWay: number,
  ) {}

  /** Whether the message is the page's word that it has taken in a part;
   * the part's job may then go on. A part of a job no longer sending is
   * passed over. */
  took(message: To): message is Taken {
    const id = this.protocol.takenOf(message);
    if (id === undefined) return false;
    const sending = this.sending.get(id);
    if (sending !== undefined) {
      sending.untaken--;
      const wake = sending.wake;
      sending.wake = null;
      wake?.();
    }
    return true;
  }

  /** Posts the job's parts one by one, each taken from `parts` in its turn
   * and posted once fewer than `underWay` of them are still to be taken
   * in; with `untilTaken`, then waits until the page has taken in all. */
  async send<P>(id: number, parts: Iterable<P>, post: (part: P) => void, untilTaken = false): Promise<void> {
    const sending: Sending = { untaken: 0, wake: null };
    this.sending.set(id, sending);
    const pageTakes = (): Promise<void> => new Promise((resolve) => (sending.wake = resolve));
    try {
      for (const part of parts) {
        while (sending.untaken >= this.underWay) await pageTakes();
        sending.untaken++;
        post(part);
      }
      if (untilTaken) while (sending.untaken > 0) await pageTakes();
    } finally {
      this.sending.delete(id);
    }
  }
}
