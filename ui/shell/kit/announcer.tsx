import { useEffect, useState } from "react";

// What an action has done, told to screen readers through one region that
// is in the page for as long as the layout is: a region that comes into the
// page together with its text is often not announced.

type Listener = (text: string) => void;

const listeners = new Set<Listener>();

/** Has the page's announcer read the text out. Nothing happens without one. */
export function announce(text: string | null | undefined): void {
  if (!text) return;
  for (const listener of listeners) listener(text);
}

/** The region that reads out what `announce` is given. The text comes a
 * frame after it was asked for, once a focus moved by the same action has
 * been read out (a moved focus cuts off what is being said). Each text comes
 * as an element of its own, so that the same text twice is heard twice: the
 * engine tells a new element in a live region, not always a changed text. */
export function Announcer() {
  const [message, setMessage] = useState<{ text: string; count: number } | null>(null);
  useEffect(() => {
    let frame = 0;
    let count = 0;
    const listener: Listener = (next) => {
      cancelAnimationFrame(frame);
      setMessage(null);
      frame = requestAnimationFrame(() => setMessage({ text: next, count: ++count }));
    };
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
      cancelAnimationFrame(frame);
    };
  }, []);
  return (
    <div aria-live="polite" data-testid="announcer" className="sr-only">
      {message && <p key={message.count}>{message.text}</p>}
    </div>
  );
}
