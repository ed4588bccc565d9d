export { UpdatePanel } from "./UpdatePanel";
export { checkForUpdateOnce } from "./updateCheck";
