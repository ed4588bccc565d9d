// The book worker: reads, repairs and seals whole books off the page's
// thread (see bookJobs.ts).

import { serveInWorker } from "../../workers";
import { bookWorkerLoop } from "./bookWorkerLoop";

serveInWorker(bookWorkerLoop);
