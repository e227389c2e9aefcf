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
  "ui/tax-return",
];
const viewImports = [
  "**/workspace/**",
  "**/results/**",
  // How a results text is read holds no view: the return's links read results too.
  "!**/results/amount-format",
  "!**/results/result-lines",
  // Nor does finding the key a solver's message names: the return's review shows it.
  "!**/results/solver-error-field",
  "**/wizard-view/**",
  "react",
  "react-dom",
  "react/*",
];

// The workspace's features: each folder holds one, with its hooks, components and tests. A feature
// never imports another; the workspace around them composes them and holds what they share.
const features = [
  "computing",
  "document",
  "fields",
  "instructions",
  "last-year",
  "print",
  "return",
  "sidebar",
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
  ...features.map((feature) => ({
    files: [`ui/workspace/${feature}/**/*.{ts,tsx}`],
    ignores: [`ui/workspace/${feature}/**/*.test.{ts,tsx}`],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            {
              group: features.filter((other) => other !== feature).map((other) => `../${other}/*`),
              message:
                "A feature of the workspace must not import another: share through the workspace.",
            },
          ],
        },
      ],
    },
  })),
);
