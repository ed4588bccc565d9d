// The web UI's lint: TypeScript's recommended checks, the rules of hooks, and
// which folder may import which (docs/architecture.md). From the top, the
// layers are: app → the features (contacts, groups and events, list import
// and export, settings, onboarding) → shell → store → history and storage →
// model, bridge and the workers' harness. A layer imports only from the
// layers below it; a feature (and the app) reaches a feature only through
// that feature's index; the shell's kit imports no store; no page touches
// the data files but through the store (the onboarding's marker file aside);
// and the code that runs in the workers imports neither the store nor
// anything that draws. There is no import circle.
import tseslint from "typescript-eslint";
import importPlugin from "eslint-plugin-import";
import reactHooks from "eslint-plugin-react-hooks";

const features = ["contacts", "groups-events", "import-export", "settings", "onboarding"];
const layersAbove = {
  shell: ["app", ...features],
  store: ["app", ...features, "shell"],
  history: ["app", ...features, "shell", "store", "storage"],
  storage: ["app", ...features, "shell", "store", "history"],
  model: ["app", ...features, "shell", "store", "history", "storage", "bridge", "workers"],
  bridge: ["app", ...features, "shell", "store", "history", "storage", "model", "workers"],
  workers: ["app", ...features, "shell", "store", "history", "storage", "model", "bridge"],
};
const folder = (name) => `./ui/${name}`;

// The workers' code, with what they share with the page.
const workerCode = ["import-export/background", "import-export/import", "import-export/planner", "settings/book-worker", "settings/backup-file", "workers"];

const zones = [
  ...Object.entries(layersAbove).map(([layer, above]) => ({
    target: folder(layer),
    from: above.map(folder),
    message: `ui/${layer} sits below these folders and imports nothing of theirs.`,
  })),
  ...["app", ...features].flatMap((reacher) =>
    features
      .filter((feature) => feature !== reacher)
      .map((feature) => ({
        target: folder(reacher),
        from: folder(feature),
        except: ["./index.ts"],
        message: `ui/${reacher} reaches ui/${feature} only through ui/${feature}/index.ts.`,
      })),
  ),
  {
    // Only the store's layers and the onboarding's marker file touch the
    // data folder.
    target: [...features.filter((feature) => feature !== "onboarding").map(folder), "./ui/onboarding/**/!(marker).{ts,tsx}"],
    from: [folder("storage"), folder("bridge/fs.ts")],
    message: "The pages reach the data files only through the store.",
  },
  {
    target: folder("shell/kit"),
    from: [folder("store"), folder("history"), folder("storage")],
    message: "The kit's components show what they are given: the kit imports no store.",
  },
  {
    target: workerCode.map(folder),
    from: [folder("store"), folder("shell"), folder("app")],
    message: "Code that runs in a worker imports neither the store nor anything that draws.",
  },
];

export default tseslint.config(
  { ignores: ["dist/**", "build/**", "node_modules/**"] },
  {
    files: ["ui/**/*.{ts,tsx}"],
    extends: [tseslint.configs.recommended],
    plugins: { import: importPlugin, "react-hooks": reactHooks },
    settings: { "import/resolver": { typescript: { project: "./tsconfig.json" } } },
    rules: {
      "import/no-restricted-paths": ["error", { zones }],
      "import/no-cycle": ["error", { ignoreExternal: true }],
      "react-hooks/rules-of-hooks": "error",
      // A name that starts with an underscore is left out on purpose, as is
      // what a rest pattern takes off.
      "@typescript-eslint/no-unused-vars": [
        "error",
        { argsIgnorePattern: "^_", varsIgnorePattern: "^_", ignoreRestSiblings: true },
      ],
    },
  },
  {
    // Tests and their stand-ins set up whatever the code under test needs.
    files: ["ui/**/*.test.{ts,tsx}", "ui/**/testing/**"],
    rules: { "import/no-restricted-paths": "off" },
  },
);
