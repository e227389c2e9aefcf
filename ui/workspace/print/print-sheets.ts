import "./print.css";

/** The class of the container that alone is printed while it is in the document. */
export const PRINT_SHEETS_CLASS = "print-sheets";

// Adds a sheet showing `url` to `list`; the picture is decoded when the promise resolves.
function addSheet(list: HTMLElement, url: string, label: string): Promise<void> {
  const sheet = document.createElement("div");
  sheet.className = "print-sheets__sheet";
  const image = document.createElement("img");
  image.alt = label;
  image.src = url;
  sheet.append(image);
  list.append(sheet);
  return image.decode();
}

/**
 * Prints `pictures`, one to a sheet of the printer's paper, through the window's print dialog,
 * and takes them out of the document again whatever happens. The window's own view is not
 * printed.
 */
export async function printPictures(pictures: readonly Blob[], title: string): Promise<void> {
  const list = document.createElement("div");
  list.className = PRINT_SHEETS_CLASS;
  list.setAttribute("aria-hidden", "true");
  document.body.append(list);
  const urls = pictures.map((picture) => URL.createObjectURL(picture));
  try {
    // Printed before it is decoded, a picture would come out blank.
    await Promise.all(urls.map((url, index) => addSheet(list, url, `${title}, page ${index + 1}`)));
    // The dialog is modal, and printing has ended when print() returns. A host that prints after
    // returning (the test build's shell, whose driven view WebKit never lets print) hands back a
    // promise of the end instead.
    await (window.print() as unknown);
  } finally {
    list.remove();
    for (const url of urls) URL.revokeObjectURL(url);
  }
}
