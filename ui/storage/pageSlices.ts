// Long work of the data files layer on a large database (making its JSON,
// comparing what was read back) runs in slices with a pause between them,
// so that the page keeps drawing and taking input meanwhile: the same pause
// and slice length as the model's steps.

export { pauseForPage, stepSliceMs, type Pause } from "../model";
