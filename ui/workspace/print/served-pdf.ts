/**
 * The bytes of a PDF the window serves at `address`, read afresh; fails with a reason fit for
 * printFailureText.
 */
export async function fetchServedPdf(address: string): Promise<Uint8Array> {
  let answer: Response;
  try {
    answer = await fetch(address, { cache: "no-store" });
  } catch {
    // The window refuses a file it cannot read without saying why to fetch().
    throw new Error(`the window could not read ${address}`);
  }
  if (!answer.ok) throw new Error(`the window answered ${answer.status} for ${address}`);
  return new Uint8Array(await answer.arrayBuffer());
}
