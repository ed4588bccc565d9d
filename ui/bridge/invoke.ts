// Page side of the command bridge. Every host call goes through `invoke`;
// tests swap the transport for an in-memory stand-in.

export type InvokeArgs = Record<string, unknown>;

export interface AnswerOptions {
  /** The caller takes a bytes answer in the pieces in which it arrived, and
   * spares joining them. A transport may hand back the bytes whole. */
  pieces?: boolean;
}

/** Carries one call to the host and resolves with its answer: a JSON value,
 * or the raw bytes for commands that answer with file contents (in pieces,
 * when `options` asks for them). A failed call rejects with the host's error
 * text (a string). */
export type Transport = (command: string, args: InvokeArgs, body?: Uint8Array, options?: AnswerOptions) => Promise<unknown>;

const IPC_ORIGIN = "ipc://localhost/";

async function readError(response: Response): Promise<string> {
  const text = await response.text();
  try {
    const parsed: unknown = JSON.parse(text);
    if (typeof parsed === "string") return parsed;
  } catch {
    // not JSON: the text itself is the message
  }
  return text || `Fehler ${response.status}`;
}

async function readPieces(response: Response): Promise<Uint8Array[]> {
  const reader = response.body?.getReader();
  if (!reader) return [new Uint8Array(await response.arrayBuffer())];
  const pieces: Uint8Array[] = [];
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return pieces;
    pieces.push(value);
  }
}

/** JSON calls send their arguments as the body. Calls that carry bytes send
 * them raw as the body and their arguments in the query, so neither side has
 * to encode file contents. Both stay "simple" requests without a preflight. */
export const ipcTransport: Transport = async (command, args, body, options) => {
  let url = IPC_ORIGIN + encodeURIComponent(command);
  let payload: BodyInit;
  if (body) {
    url += "?args=" + encodeURIComponent(JSON.stringify(args));
    payload = body as Uint8Array<ArrayBuffer>;
  } else {
    payload = JSON.stringify(args);
  }
  let response: Response;
  try {
    response = await fetch(url, { method: "POST", body: payload });
  } catch (error) {
    throw `Verbindung zum Programm unterbrochen: ${String(error)}`;
  }
  if (!response.ok) throw await readError(response);
  const type = response.headers.get("Content-Type") ?? "";
  if (type.startsWith("application/octet-stream")) {
    if (options?.pieces === true) return readPieces(response);
    return new Uint8Array(await response.arrayBuffer());
  }
  const text = await response.text();
  return text === "" ? null : (JSON.parse(text) as unknown);
};

let transport: Transport = ipcTransport;

/** Replaces the transport (tests); `null` restores the real one. */
export function setTransport(next: Transport | null): void {
  transport = next ?? ipcTransport;
}

export function invoke<T = unknown>(command: string, args: InvokeArgs = {}, body?: Uint8Array): Promise<T> {
  return transport(command, args, body) as Promise<T>;
}

/** A command that answers with bytes, in pieces that joined give the bytes. */
export async function invokePieces(command: string, args: InvokeArgs = {}): Promise<Uint8Array[]> {
  const answer = await transport(command, args, undefined, { pieces: true });
  if (answer instanceof Uint8Array) return [answer];
  if (Array.isArray(answer) && answer.every((piece) => piece instanceof Uint8Array)) return answer as Uint8Array[];
  throw `Die Antwort auf „${command}“ sind keine Bytes.`;
}
