// The open document: which file its text came from or went to, and whether it has changed since.

/** The last part of a path, after its last "/" or "\". */
export function fileName(path: string): string {
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  return path.slice(cut + 1);
}

/** The window title: the document's file name, a leading "*" while changes are not saved. */
export function windowTitle(documentPath: string | null, unsaved: boolean): string {
  const name = documentPath === null ? "Quillix" : `${fileName(documentPath)} \u2014 Quillix`;
  return unsaved ? `*${name}` : name;
}

/** The name the unsaved-changes question gives the document. */
export function documentName(documentPath: string | null): string {
  return documentPath === null ? "this return" : fileName(documentPath);
}
