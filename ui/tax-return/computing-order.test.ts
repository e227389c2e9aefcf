import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { FORM_CATALOG } from "../catalog";
import { computingOrder, type ComputeStep } from "./computing-order";
import { FORM_LINKS } from "./form-links";

const CATALOG_IDS = FORM_CATALOG.map((form) => form.id);
// Forms the order does not know: a form of the release the catalog lacks, and one of our own.
const OTHER_IDS = ["us-1040-sched-1a", "custom-worksheet"];

const named = (steps: readonly ComputeStep[]) =>
  steps.map((step) => (step.pass === 1 ? step.formId : `${step.formId} (pass ${step.pass})`));

describe("computingOrder", () => {
  it("computes the household return with the loops' extra passes", () => {
    const household = [
      "us-1040-sched-c",
      "form-8829",
      "us-1040-sched-se",
      "hsa-8889",
      "form-8995",
      "form-8812",
      "us-1040",
      "or-40",
    ];
    expect(named(computingOrder(household))).toEqual([
      "us-1040-sched-c",
      "form-8829",
      "us-1040-sched-c (pass 2)",
      "us-1040-sched-se",
      "hsa-8889",
      "us-1040",
      "form-8995",
      "form-8812",
      "us-1040 (pass 2)",
      "or-40",
    ]);
  });

  it.each<[string, string[], string[]]>([
    ["a lone form", ["us-1040"], ["us-1040"]],
    ["nothing", [], []],
    [
      "Schedule C without its home office",
      ["us-1040-sched-c", "us-1040"],
      ["us-1040-sched-c", "us-1040"],
    ],
    // The penalty's pass is the second when no credit form comes before it.
    [
      "Form 2210 alone with the 1040",
      ["form-2210", "us-1040"],
      ["us-1040", "form-2210", "us-1040 (pass 2)"],
    ],
    [
      "credits and a penalty",
      ["form-2210", "form-8812", "us-1040"],
      ["us-1040", "form-8812", "us-1040 (pass 2)", "form-2210", "us-1040 (pass 3)"],
    ],
    ["Form 8995 without the 1040", ["form-8995"], ["form-8995"]],
    [
      "California's penalty",
      ["ca-5805", "ca-540", "us-1040"],
      ["us-1040", "ca-540", "ca-5805", "ca-540 (pass 2)"],
    ],
    ["a form outside the order", ["custom-worksheet", "us-1040"], ["us-1040", "custom-worksheet"]],
  ])("computes %s", (_, forms, expected) => {
    expect(named(computingOrder(forms))).toEqual(expected);
  });

  it("runs a form named twice as one form", () => {
    expect(named(computingOrder(["us-1040", "us-1040"]))).toEqual(["us-1040"]);
  });
});

describe("computingOrder for any return", () => {
  const returns = fc.tuple(fc.shuffledSubarray(CATALOG_IDS), fc.shuffledSubarray(OTHER_IDS));

  const runsOf = (steps: readonly ComputeStep[], formId: string) =>
    steps.flatMap((step, index) => (step.formId === formId ? [index] : []));

  // Forms whose links go both ways: the first run of each reads the other's first results.
  const loops = new Set(
    FORM_LINKS.filter((link) => link.loop).map((link) => `${link.from} ${link.to}`),
  );

  it("runs every form of the return, and no other, each pass numbered in turn", () => {
    fc.assert(
      fc.property(returns, ([catalog, other]) => {
        const steps = computingOrder([...catalog, ...other]);
        expect(new Set(steps.map((step) => step.formId))).toEqual(new Set([...catalog, ...other]));
        for (const formId of [...catalog, ...other]) {
          expect(runsOf(steps, formId).map((index) => steps[index]!.pass)).toEqual(
            runsOf(steps, formId).map((_, run) => run + 1),
          );
        }
      }),
    );
  });

  it("computes a form's sources before its last run, and its final sources before it", () => {
    fc.assert(
      fc.property(returns, ([catalog]) => {
        const steps = computingOrder(catalog);
        for (const link of FORM_LINKS.filter((row) => !row.loop)) {
          const [from, to] = [runsOf(steps, link.from), runsOf(steps, link.to)];
          if (from.length === 0 || to.length === 0) continue;
          expect(from[0]!, link.id).toBeLessThan(to[to.length - 1]!);
          // Unless the target feeds the source back, it reads the source's final results.
          if (!loops.has(`${link.to} ${link.from}`)) {
            expect(from[from.length - 1]!, link.id).toBeLessThan(to[to.length - 1]!);
          }
        }
      }),
    );
  });

  it("computes the target of a loop again after its source", () => {
    fc.assert(
      fc.property(returns, ([catalog]) => {
        const steps = computingOrder(catalog);
        for (const link of FORM_LINKS.filter((row) => row.loop)) {
          const [from, to] = [runsOf(steps, link.from), runsOf(steps, link.to)];
          if (from.length === 0 || to.length === 0) continue;
          const again = to[to.length - 1]!;
          expect(again, link.id).toBeGreaterThan(from[from.length - 1]!);
          expect(steps[again]!.pass, link.id).toBeGreaterThan(1);
        }
      }),
    );
  });

  it("runs the forms outside the order last, once each, in the order given", () => {
    fc.assert(
      fc.property(returns, ([catalog, other]) => {
        const steps = computingOrder([...other, ...catalog]);
        const tail = steps.slice(steps.length - other.length);
        expect(tail).toEqual(other.map((formId) => ({ formId, pass: 1 })));
      }),
    );
  });

  it("runs a form again only for a loop whose source the return holds", () => {
    fc.assert(
      fc.property(returns, ([catalog]) => {
        const steps = computingOrder(catalog);
        for (const step of steps.filter((row) => row.pass > 1)) {
          const feeders = FORM_LINKS.filter(
            (link) => link.loop && link.to === step.formId && catalog.includes(link.from),
          );
          expect(feeders.length, step.formId).toBeGreaterThan(0);
        }
      }),
    );
  });
});
