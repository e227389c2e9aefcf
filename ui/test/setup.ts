// Shared test set-up; component tests opt into the DOM with a `@vitest-environment jsdom` comment.
export {};
