/// <reference types="vitest/config" />
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";

const uiDir = fileURLToPath(new URL(".", import.meta.url));
const repoDir = fileURLToPath(new URL("..", import.meta.url));

// The entry imports the rest of the first screen's script at once: the page fetches it, and the
// chunks it imports in turn, beside the entry instead of after it.
function preloadEntryImports(): Plugin {
  return {
    name: "preload-entry-imports",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      handler(_html, { chunk, bundle }) {
        // The entry itself is loaded by its script tag.
        const entry = chunk?.fileName;
        const files = new Set<string>(entry === undefined ? [] : [entry]);
        const add = (file: string) => {
          if (files.has(file)) return;
          files.add(file);
          const imported = bundle?.[file];
          if (imported?.type === "chunk") imported.imports.forEach(add);
        };
        chunk?.dynamicImports.forEach(add);
        return [...files]
          .filter((file) => file !== entry)
          .map((file) => ({
            tag: "link",
            attrs: { rel: "modulepreload", crossorigin: "", href: `/${file}` },
            injectTo: "head" as const,
          }));
      },
    },
  };
}

// One page, its module script and one style sheet, and the chunks that load later on demand (the
// Results view's chart): the program embeds every file of dist/.
export default defineConfig({
  root: uiDir,
  plugins: [react(), preloadEntryImports()],
  clearScreen: false,
  server: { host: "127.0.0.1", port: 1420, strictPort: true },
  build: {
    outDir: `${repoDir}dist`,
    emptyOutDir: true,
    cssCodeSplit: false,
    assetsInlineLimit: Number.MAX_SAFE_INTEGER,
    modulePreload: { polyfill: false },
    target: "es2022",
  },
  test: {
    root: repoDir,
    include: ["ui/**/*.test.{ts,tsx}"],
    environment: "node",
    setupFiles: ["ui/test/setup.ts"],
    // Rendering the whole workspace in jsdom takes seconds on a loaded two-core machine.
    testTimeout: 30_000,
    globalSetup: ["ui/test/real-folder.setup.ts", "ui/test/releases.setup.ts"],
    benchmark: { include: ["ui/**/*.bench.ts", "bench/**/*.bench.ts"] },
  },
});
