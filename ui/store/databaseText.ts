// The compact JSON of a whole database in pieces of its UTF-8 bytes, made in
// slices: what the full backup export encrypts, the same bytes as a save's.
export { compactDatabasePieces } from "../storage";
