export { readBookInWorker, sealBookInWorker, type BookRead } from "./bookWorker";
