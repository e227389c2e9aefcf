import { defineConfig } from "vitest/config";

// Real-window tests start the program one session at a time: files run in sequence.
export default defineConfig({
  test: {
    root: new URL("..", import.meta.url).pathname,
    include: ["e2e/**/*.test.ts"],
    environment: "node",
    fileParallelism: false,
    // A restart alone may use a minute each to end a session, start one and load the page.
    testTimeout: 300_000,
    hookTimeout: 300_000,
  },
});
