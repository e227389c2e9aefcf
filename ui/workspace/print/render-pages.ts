// Loaded on demand (printPdf imports it dynamically): pdf.js is large, and only printing needs it.
import { GlobalWorkerOptions, getDocument, type PDFDocumentProxy } from "pdfjs-dist";

import { pictureSize, printScale } from "./page-fit";

let worker: Worker | null = null;

// One module worker for the program's life, served from the page's own origin like every file
// of the build; pdf.js parses there, off the window's thread.
function startWorker(): void {
  if (worker !== null) return;
  worker = new Worker(new URL("pdfjs-dist/build/pdf.worker.min.mjs", import.meta.url), {
    type: "module",
  });
  GlobalWorkerOptions.workerPort = worker;
}

async function drawPage(pdf: PDFDocumentProxy, number: number): Promise<Blob> {
  const page = await pdf.getPage(number);
  try {
    const scale = printScale(page.getViewport({ scale: 1 }));
    const viewport = page.getViewport({ scale });
    const canvas = document.createElement("canvas");
    const size = pictureSize(viewport, 1);
    canvas.width = size.width;
    canvas.height = size.height;
    await page.render({ canvas, viewport, intent: "print" }).promise;
    return await new Promise<Blob>((resolve, reject) => {
      canvas.toBlob((blob) =>
        blob === null ? reject(new Error(`page ${number} could not be drawn`)) : resolve(blob),
      );
    });
  } finally {
    page.cleanup();
  }
}

/**
 * Draws each page of the PDF in `bytes` as a PNG picture for the printer, in order; fails with
 * pdf.js's reason when it cannot read the PDF. `bytes` stays the caller's.
 */
export async function renderPages(bytes: Uint8Array): Promise<Blob[]> {
  startWorker();
  // pdf.js hands its data to the worker, which would leave the caller's bytes empty.
  const task = getDocument({ data: bytes.slice() });
  try {
    const pdf = await task.promise;
    const pictures: Blob[] = [];
    for (let number = 1; number <= pdf.numPages; number += 1) {
      pictures.push(await drawPage(pdf, number));
    }
    return pictures;
  } finally {
    await task.destroy();
  }
}
