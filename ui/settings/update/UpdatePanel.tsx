import { UpdateCard } from "./UpdateCard";
import { useUpdateOffer } from "./useUpdateOffer";

/** Checks once per run for a newer version and offers it when there is one;
 * shows nothing otherwise. Mounted once the database has loaded. */
export function UpdatePanel() {
  const { update, phase, progress, install } = useUpdateOffer();
  if (update === null || phase === "idle") return null;
  return <UpdateCard update={update} phase={phase} progress={progress} onInstall={install} />;
}
