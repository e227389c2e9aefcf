import { createContext } from "react";

/** How a field of the open form stands against the form of the return it takes its value from. */
export interface CarryLine {
  kind: "carried" | "differs" | "due" | "waiting";
  /** The line under the field: "From Schedule C, line 31: 1,578.03". */
  text: string;
  /** The source's value offered in place of the field's, with the button's words. */
  offer: { label: string; value: string } | null;
}

/** The linked fields of the open form, by key; empty outside a return folder. */
export const CarryContext = createContext<ReadonlyMap<string, CarryLine>>(new Map());
