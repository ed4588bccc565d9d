// Where the data files live, relative to the application data folder.

export const dataFile = "data.json";
export const dataTempFile = "data.json.tmp";
export const dataBackupFile = "data.json.bak";
/** Holds the replaced "data.json" while a recovered database is being put
 * in its place, so that "data.json.bak" keeps the good copy until then. */
export const dataBackupTempFile = "data.json.bak.tmp";

export const backupsDir = "backups";
export const groupMigrationBackupName = "vor-der-gruppen-umstellung.json";

export function backupPath(name: string): string {
  return `${backupsDir}/${name}`;
}
