// One German collator for the whole program: making one per comparison costs
// far more than the comparison itself.
export const germanCollator = new Intl.Collator("de");

export const compareGerman: (a: string, b: string) => number = germanCollator.compare;
