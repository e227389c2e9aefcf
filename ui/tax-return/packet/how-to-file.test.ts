import { describe, expect, it } from "vitest";

import { howToFilePage, type HowToFileFacts } from "./how-to-file";
import type { PacketPlan } from "./packet-plan";

const FEDERAL_PLAN: PacketPlan = {
  place: "Federal",
  pages: [
    { formId: "us-1040", pageIndex: 0, part: "Form 1040" },
    { formId: "us-1040", pageIndex: 1, part: "Form 1040" },
    { formId: "us-1040-sched-c", pageIndex: 0, part: "Schedule C" },
  ],
  leftOut: [{ part: "Schedule A", reason: "Schedule A is shown for your information only" }],
  notes: [],
};

function facts(values: Record<string, string>, more: Partial<HowToFileFacts> = {}): HowToFileFacts {
  return {
    plan: FEDERAL_PLAN,
    values: new Map(Object.entries(values)),
    joint: false,
    names: "Fred Sample",
    homeState: "OR",
    ...more,
  };
}

function section(page: ReturnType<typeof howToFilePage>, heading: string): string[] {
  return page.sections.find((candidate) => candidate.heading === heading)?.lines ?? [];
}

describe("howToFilePage", () => {
  it("lists the packet's forms by their pages in it, and what was left out", () => {
    const page = howToFilePage(facts({}));
    expect(page.subtitle).toBe("Your 2025 federal return, Fred Sample");
    expect(section(page, "In this packet")).toEqual([
      "Form 1040: pages 2-3",
      "Schedule C: page 4",
      "Not in this packet: Schedule A is shown for your information only.",
    ]);
    // Where these words take two pages, the forms begin on page 3.
    expect(section(howToFilePage(facts({}), 3), "In this packet").slice(0, 2)).toEqual([
      "Form 1040: pages 3-4",
      "Schedule C: page 5",
    ]);
  });

  it.each([
    [true, /^Both of you sign and date Form 1040 on page 2/],
    [false, /^Sign and date Form 1040 on page 2/],
  ])("says who signs (joint %s)", (joint, said) => {
    expect(section(howToFilePage(facts({}, { joint })), "Sign")[0]).toMatch(said);
  });

  it("asks for Copy B of the W-2s and withholding 1099s only where there is withholding", () => {
    expect(section(howToFilePage(facts({ L25a: "3453.59", L25b: "23.00" })), "Attach")).toEqual([
      "Copy B of each Form W-2, on the front of Form 1040's first page.",
      "Each Form 1099-R, W-2G or other 1099 that shows federal income tax withheld, on the front of Form 1040's first page.",
      "Put the forms behind Form 1040 in the order of this packet.",
    ]);
    expect(section(howToFilePage(facts({ L25a: "0.00" })), "Attach")).toHaveLength(1);
  });

  it("gives the refund with its direct deposit, and what goes to next year", () => {
    const page = howToFilePage(
      facts({
        L35a: "2819.70",
        "L35b:": "123456789",
        "L35d:": "12345678901234567",
        L36: "1388.81",
      }),
    );
    expect(section(page, "Refund")).toEqual([
      "Your refund of $2,819.70 is paid by direct deposit into the account ending 4567 (routing number 123456789). Check both numbers against a check or your bank's statement.",
      "$1,388.81 of the overpayment goes to your 2026 estimated tax.",
    ]);
    expect(section(howToFilePage(facts({ L35a: "10" })), "Refund")[0]).toBe(
      "Your refund of $10.00 comes as a check mailed to the address on the return.",
    );
  });

  it("gives the amount owed, how to pay it with Form 1040-V, and the IRS's mailing page", () => {
    const page = howToFilePage(facts({ L37: "1701.12" }));
    const payment = section(page, "Payment");
    expect(payment[0]).toBe("You owe $1,701.12, due by April 15, 2026.");
    expect(payment[1]).toContain('"United States Treasury" with Form 1040-V');
    expect(section(page, "Mail")[0]).toBe(
      "Mail it by April 15, 2026. The IRS gives its address by the state you live in (OR) and by whether a payment is enclosed (you enclose one if you pay by check): www.irs.gov/filing/where-to-file-paper-tax-returns-with-or-without-a-payment.",
    );
  });

  it("gives a state's return its own form, payment and department", () => {
    const plan: PacketPlan = {
      place: "OR",
      pages: [{ formId: "or-40", pageIndex: 0, part: "Form OR-40" }],
      leftOut: [],
      notes: [],
    };
    const owes = howToFilePage(facts({ L46: "87", L53: "0" }, { plan, joint: true }));
    expect(owes.subtitle).toBe("Your 2025 Oregon return, Fred Sample");
    expect(section(owes, "Sign")[0]).toMatch(/^Both of you sign and date Form OR-40:/);
    expect(section(owes, "Payment")[1]).toContain("Form OR-40-V");
    expect(section(owes, "Mail")[0]).toContain("www.oregon.gov/dor");
    const refund = howToFilePage(
      facts(
        { L46: "0", L53: "1,044", "AcctRoutingNumber:": "123456789", "AcctNumber:": "99887766" },
        { plan },
      ),
    );
    expect(section(refund, "Refund")[0]).toContain(
      "$1,044.00 is paid by direct deposit into the account ending 7766",
    );
  });

  it("names the form's instructions for a state whose lines it does not know", () => {
    const plan: PacketPlan = {
      place: "ZZ",
      pages: [{ formId: "x", pageIndex: 0, part: "ZZ 1" }],
      leftOut: [],
      notes: [],
    };
    const page = howToFilePage(facts({}, { plan }));
    expect(section(page, "Refund or payment")).toEqual([
      "ZZ 1 shows your refund or the amount you owe.",
    ]);
    expect(section(page, "Mail")).toEqual([
      "Mail it by April 15, 2026 to the address in the ZZ 1 instructions.",
    ]);
  });
});
