// Runs before every test file: the testing library's waits (`waitFor`,
// `findBy…`) get the bound of a loaded machine, in the files that have a
// document.
import { waitBoundMs } from "./slowMachine";

if (typeof document !== "undefined") {
  const { configure } = await import("@testing-library/dom");
  configure({ asyncUtilTimeout: waitBoundMs });
}
