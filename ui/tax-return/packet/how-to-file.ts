import type { PacketPlan } from "./packet-plan";
import { amountOf } from "./results-values";
import { DUE_DATE, placeName, taxAgency } from "./where-to-file";

// The first page of a packet, "How to file": what is in it, who signs, what to attach, the refund
// or the payment, and where it is mailed.

/** One heading of the page and its paragraphs. */
export interface HowToFileSection {
  heading: string;
  lines: string[];
}

/** The page's words. */
export interface HowToFilePage {
  title: string;
  subtitle: string;
  sections: HowToFileSection[];
}

/** What the page says of one packet. */
export interface HowToFileFacts {
  plan: PacketPlan;
  /** The results of the place's own return form (the 1040, the state's form). */
  values: ReadonlyMap<string, string>;
  /** Whether the federal return is a joint one. */
  joint: boolean;
  /** The filers' names as the return gives them; "" for none. */
  names: string;
  /** The state the filers live in (the 1040's address), for the IRS's address; "" for none. */
  homeState: string;
}

// Which results lines hold the refund, the payment and the bank account, by place.
interface MoneyLines {
  refund: string;
  owed: string;
  routing: string;
  account: string;
  /** The overpayment kept for next year's estimated tax. */
  applied?: string;
}

const MONEY_LINES: Readonly<Record<string, MoneyLines>> = {
  Federal: { refund: "L35a", owed: "L37", routing: "L35b:", account: "L35d:", applied: "L36" },
  OR: { refund: "L53", owed: "L46", routing: "AcctRoutingNumber:", account: "AcctNumber:" },
};

function dollars(amount: number): string {
  return `$${amount.toLocaleString("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 })}`;
}

function pageSpan(first: number, last: number): string {
  return first === last ? `page ${first}` : `pages ${first}-${last}`;
}

/** The forms in the packet, with their pages in it, the first form's first page being `first`. */
function contents(plan: PacketPlan, firstFormPage: number): string[] {
  const lines: string[] = [];
  let first = firstFormPage;
  let index = 0;
  while (index < plan.pages.length) {
    const part = plan.pages[index]?.part as string;
    let count = 0;
    while (plan.pages[index + count]?.part === part) count += 1;
    lines.push(`${part}: ${pageSpan(first, first + count - 1)}`);
    first += count;
    index += count;
  }
  for (const left of plan.leftOut) lines.push(`Not in this packet: ${left.reason}.`);
  return lines.concat(plan.notes);
}

function signing(place: string, formName: string, joint: boolean): string[] {
  const where = place === "Federal" ? `${formName} on page 2, under "Sign here"` : formName;
  return joint
    ? [
        `Both of you sign and date ${where}: this is a joint return, and it is not valid without both signatures.`,
      ]
    : [`Sign and date ${where}. A return without a signature is not valid.`];
}

function attachments(
  place: string,
  formName: string,
  values: ReadonlyMap<string, string>,
): string[] {
  const lines: string[] = [];
  if (place === "Federal") {
    if ((amountOf(values.get("L25a")) ?? 0) > 0) {
      lines.push(`Copy B of each Form W-2, on the front of ${formName}'s first page.`);
    }
    if ((amountOf(values.get("L25b")) ?? 0) > 0) {
      lines.push(
        `Each Form 1099-R, W-2G or other 1099 that shows federal income tax withheld, on the front of ${formName}'s first page.`,
      );
    }
    lines.push(`Put the forms behind ${formName} in the order of this packet.`);
  } else {
    lines.push(
      `Put the forms behind ${formName} in the order of this packet, and attach what the ${formName} instructions ask for, such as copies of the W-2s and 1099s that show state tax withheld.`,
    );
  }
  return lines;
}

function lastDigits(number: string): string {
  return number.replace(/\D/g, "").slice(-4);
}

function money(
  place: string,
  formName: string,
  values: ReadonlyMap<string, string>,
): HowToFileSection {
  const lines = MONEY_LINES[place];
  const agency = taxAgency(place);
  if (lines === undefined || agency === null) {
    return {
      heading: "Refund or payment",
      lines: [`${formName} shows your refund or the amount you owe.`],
    };
  }
  const owed = amountOf(values.get(lines.owed)) ?? 0;
  const refund = amountOf(values.get(lines.refund)) ?? 0;
  const applied = lines.applied === undefined ? 0 : (amountOf(values.get(lines.applied)) ?? 0);
  if (owed > 0) {
    return {
      heading: "Payment",
      lines: [`You owe ${dollars(owed)}, due by ${DUE_DATE}.`, agency.payment],
    };
  }
  const said: string[] = [];
  if (refund > 0) {
    const routing = values.get(lines.routing) ?? "";
    const account = values.get(lines.account) ?? "";
    said.push(
      routing !== "" && account !== ""
        ? `Your refund of ${dollars(refund)} is paid by direct deposit into the account ending ${lastDigits(account)} (routing number ${routing}). Check both numbers against a check or your bank's statement.`
        : `Your refund of ${dollars(refund)} comes as a check mailed to the address on the return.`,
    );
  }
  if (applied > 0)
    said.push(`${dollars(applied)} of the overpayment goes to your 2026 estimated tax.`);
  if (said.length === 0) said.push("You owe nothing, and no refund is due.");
  return { heading: "Refund", lines: said };
}

function mailing(place: string, formName: string, owes: boolean, homeState: string): string[] {
  const agency = taxAgency(place);
  if (agency === null)
    return [`Mail it by ${DUE_DATE} to the address in the ${formName} instructions.`];
  if (place === "Federal") {
    const state =
      homeState === "" ? "the state you live in" : `the state you live in (${homeState})`;
    return [
      `Mail it by ${DUE_DATE}. The IRS gives its address by ${state} and by whether a payment is enclosed (${owes ? "you enclose one if you pay by check" : "you enclose none"}): ${agency.mailingPage}.`,
    ];
  }
  return [
    `Mail it by ${DUE_DATE} to the address the ${formName} instructions give for a return ${owes ? "with a payment" : "with no payment"}; ${agency.agency} publishes them at ${agency.mailingPage}.`,
  ];
}

/**
 * The "How to file" page of one packet, whose forms begin on page `firstFormPage` (2, unless
 * these words take more than one page).
 */
export function howToFilePage(facts: HowToFileFacts, firstFormPage = 2): HowToFilePage {
  const { plan, values } = facts;
  const formName = taxAgency(plan.place)?.formName ?? plan.pages[0]?.part ?? "the return";
  const moneyLines = MONEY_LINES[plan.place];
  const owes = moneyLines !== undefined && (amountOf(values.get(moneyLines.owed)) ?? 0) > 0;
  return {
    title: "How to file",
    subtitle: `Your 2025 ${placeName(plan.place)} return${facts.names === "" ? "" : `, ${facts.names}`}`,
    sections: [
      { heading: "In this packet", lines: contents(plan, firstFormPage) },
      { heading: "Sign", lines: signing(plan.place, formName, facts.joint) },
      { heading: "Attach", lines: attachments(plan.place, formName, values) },
      money(plan.place, formName, values),
      { heading: "Mail", lines: mailing(plan.place, formName, owes, facts.homeState) },
    ],
  };
}
