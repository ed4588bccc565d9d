import { invoke } from "./invoke";

/** Ends the process and starts the installed program again. */
export async function restart(): Promise<void> {
  await invoke("plugin:process|restart");
}

export async function exit(code = 0): Promise<void> {
  await invoke("plugin:process|exit", { code });
}
