import { useEffect, useState } from "react";
import { getVersion } from "../../bridge/app";

/** The program's version, asked for once per mount; null until it is known
 * and when the shell cannot tell. */
export function useAppVersion(): string | null {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    getVersion().then(
      (text) => {
        if (current) setVersion(text);
      },
      () => {},
    );
    return () => {
      current = false;
    };
  }, []);
  return version;
}
