// The harness of the program's workers: the page's side starts a worker and
// runs jobs in it, the worker's side serves them; each worker keeps its own
// jobs and messages and says through its protocol how they read.

export type { Answer, JobProtocol, PostToPage, WorkerLoop } from "./protocol";
export type { WorkerPort, WorkerTexts } from "./ports";
export { WorkerJobs, type JobOptions, type WorkerJobsOptions } from "./workerJobs";
export { PartFlow } from "./partFlow";
export { serveInWorker } from "./serveInWorker";
