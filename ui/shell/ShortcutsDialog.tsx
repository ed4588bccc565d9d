import { KeyCaps, Modal } from "./kit";
import { commandKeys, hostKeyPlatform } from "./keyPlatform";
import { shortcutTable } from "./shortcuts";
import { useUiStore } from "./uiStore";

const rowClasses = "flex items-center justify-between gap-4 py-2.5 text-sm text-slate-700";

export function ShortcutsDialog() {
  const open = useUiStore((state) => state.shortcutsOpen);
  const closeShortcuts = useUiStore((state) => state.closeShortcuts);
  const primaryLabel = useUiStore((state) => state.primary?.label);

  return (
    <Modal open={open} onClose={closeShortcuts} size="sm" title="Tastenkürzel">
      <p className="text-sm text-slate-600">{commandKeys[hostKeyPlatform].where}</p>
      <ul className="mt-3 divide-y divide-edge-soft">
        {shortcutTable.map((entry) => (
          <li key={entry.id} className={rowClasses}>
            <span>{entry.id === "new" && primaryLabel ? primaryLabel : entry.label}</span>
            <KeyCaps caps={entry.caps} />
          </li>
        ))}
        <li className={rowClasses}>
          <span>Dialog schließen, Suche leeren</span>
          <KeyCaps caps={["esc"]} />
        </li>
      </ul>
    </Modal>
  );
}
