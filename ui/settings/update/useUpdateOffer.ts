import { useCallback, useEffect, useRef, useState } from "react";
import { restart } from "../../bridge/process";
import { downloadAndInstall, type UpdateInfo } from "../../bridge/updater";
import { trackDownloadProgress } from "./downloadProgress";
import { checkForUpdateOnce } from "./updateCheck";

export type UpdatePhase = "idle" | "available" | "downloading" | "restarting" | "error";

export interface UpdateOffer {
  update: UpdateInfo | null;
  phase: UpdatePhase;
  /** Whole percent of the download, 0 until the first measured chunk. */
  progress: number;
  install: () => void;
}

/** Takes this run's update check and, on the user's word, downloads,
 * installs and then restarts. */
export function useUpdateOffer(): UpdateOffer {
  const [update, setUpdate] = useState<UpdateInfo | null>(null);
  const [phase, setPhase] = useState<UpdatePhase>("idle");
  const [progress, setProgress] = useState(0);
  // Guards against a second click landing before the button is gone.
  const installing = useRef(false);

  useEffect(() => {
    let mounted = true;
    checkForUpdateOnce().then(
      (found) => {
        if (!mounted || found === null) return;
        setUpdate(found);
        setPhase("available");
      },
      (error: unknown) => {
        console.error("Update-Check fehlgeschlagen:", error);
      },
    );
    return () => {
      mounted = false;
    };
  }, []);

  const install = useCallback(() => {
    if (update === null || installing.current) return;
    installing.current = true;
    setPhase("downloading");
    void (async () => {
      try {
        await downloadAndInstall(update.rid, trackDownloadProgress(setProgress));
        setPhase("restarting");
        await restart();
      } catch (error) {
        console.error("Update fehlgeschlagen:", error);
        setPhase("error");
      }
    })();
  }, [update]);

  return { update, phase, progress, install };
}
