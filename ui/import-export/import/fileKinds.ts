interface NamedFile {
  readonly name: string;
  readonly type: string;
}

const spreadsheetTypes = new Set([
  "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
  "application/vnd.ms-excel",
]);

export function isCsvFile(file: NamedFile): boolean {
  return /\.csv$/i.test(file.name) || file.type === "text/csv";
}

export function isSpreadsheetFile(file: NamedFile): boolean {
  return /\.xlsx?$/i.test(file.name) || spreadsheetTypes.has(file.type);
}
