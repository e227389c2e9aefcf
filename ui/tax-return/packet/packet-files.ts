import { placeName } from "./where-to-file";

// The names of the packets in the return folder: one per place the return is mailed to.

const PACKET_ENDING = "_packet.pdf";

/** The name of the packet of `place` in the return folder: "federal_packet.pdf". */
export function packetFileName(place: string): string {
  return `${placeName(place).toLowerCase().replace(/\s+/g, "_")}${PACKET_ENDING}`;
}

/** Of the names `names` in a return folder, the packets', the federal first, the states' by name. */
export function packetFiles(names: readonly string[]): string[] {
  const federal = packetFileName("Federal");
  return names
    .filter((name) => name.endsWith(PACKET_ENDING) && name.length > PACKET_ENDING.length)
    .sort((a, b) => (a === federal ? -1 : b === federal ? 1 : a.localeCompare(b)));
}
