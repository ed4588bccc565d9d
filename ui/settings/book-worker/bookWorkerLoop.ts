// What both the book worker and its stand-ins do with the page's messages:
// a job starts, and a read's "more" lets its next part go.

import { PartFlow, type WorkerLoop } from "../../workers";
import { runBookJob } from "./bookJobs";
import { bookProtocol, type FromBookWorker, type MoreWanted, type ToBookWorker } from "./protocol";

/** A read's parts go one at a time: the next once the page has drawn past
 * the last one. */
const partsUnderWay = 1;

export const bookWorkerLoop: WorkerLoop<ToBookWorker, FromBookWorker> = (post) => {
  const flow = new PartFlow<ToBookWorker, MoreWanted>(bookProtocol, partsUnderWay);
  return (message) => {
    if (flow.took(message)) return;
    void runBookJob(message, post, flow);
  };
};
