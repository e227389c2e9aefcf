// What a reading of a return needs to know of its form, apart from how it is read from the form's
// blank template (form-schema.ts), which itself reads the template as a return.

/** What a form's blank template says about its keys: which exist, and which take a list. */
export interface FormSchema {
  keys: ReadonlySet<string>;
  listKeys: ReadonlySet<string>;
  /** What the blank template says each key is for: its comment, or the sub-heading above it. */
  descriptions?: ReadonlyMap<string, string>;
}
