// The page's entry. It asks for "data.json" first, so that the file's bytes
// travel while the interface's own code is read and started.

import { readDatabaseAhead } from "../storage";

readDatabaseAhead();
import("./main").catch((error: unknown) => console.error("Oberfläche konnte nicht geladen werden:", error));
