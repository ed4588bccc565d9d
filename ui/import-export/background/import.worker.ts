// The import's worker: reads list files and plans imports off the page's
// thread (see importSession.ts).

import { serveInWorker } from "../../workers";
import { ImportSession } from "./importSession";
import type { FromWorker, ToWorker } from "./protocol";

serveInWorker<ToWorker, FromWorker>((post) => {
  const session = new ImportSession(post);
  return (message) => session.receive(message);
});
