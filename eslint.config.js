import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// Pure logic and the bridge never reach into the React views; views never reach into each other
// except through the workspace that hosts them.
const pureModules = [
  "ui/template",
  "ui/catalog",
  "ui/storage",
  "ui/wizard",
  "ui/bridge",
  "ui/last-year",
  "ui/instructions",
];
const viewImports = [
  "**/workspace/**",
  "**/results/**",
  "**/wizard-view/**",
  "react",
  "react-dom",
  "react/*",
];

export default tseslint.config(
  { ignores: ["dist", "build*", "node_modules", "vendor", "docs", ".cache"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { "react-hooks": reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  ...pureModules.map((dir) => ({
    files: [`${dir}/**/*.ts`],
    ignores: [`${dir}/**/*.test.ts`],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            { group: viewImports, message: "Pure modules must not import views or React." },
          ],
        },
      ],
    },
  })),
);
