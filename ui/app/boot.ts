// The page's entry. It begins loading the database first, so that the
// file's check and the load's questions to the host run while the
// interface's own code is read and started.

import { beginLoadingDatabase } from "../storage";

beginLoadingDatabase();
import("./main").catch((error: unknown) => console.error("Oberfläche konnte nicht geladen werden:", error));
