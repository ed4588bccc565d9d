// Waits in tests end as soon as their condition holds. Their bound is set
// for a heavily loaded machine with two cores, where the libraries' own
// bound of one second is too short.

export const waitBoundMs = 15_000;

/** The options for `vi.waitFor`. */
export const slowMachineWait = { timeout: waitBoundMs };
