// The order a return's forms are computed in: every form after those it reads from. Where a later
// form's result goes back into an earlier one (Form 8995's deduction into the 1040, the home
// office into Schedule C), the earlier one is computed once more after it. The later form reads
// only lines above the one that takes its result back, so that one more pass settles each loop.

/** One run of "Compute all": a form, and which of its runs it is. */
export interface ComputeStep {
  formId: string;
  /** 1 for a form's first run; 2 or 3 for a run that settles a loop. */
  pass: number;
}

type Entry = string | { again: string; after: readonly string[] };

// Forms 8995, 8812 and 8960 read the 1040's first pass and feed its second; Form 2210 reads the
// tax of the second pass, and its penalty goes into a third. States read the federal return once
// it is final; California's Form 5805 reads the California return, which takes its penalty back.
const ORDER: readonly Entry[] = [
  "us-1040-sched-c",
  "form-8829",
  { again: "us-1040-sched-c", after: ["form-8829"] },
  "us-1040-sched-se",
  "form-8959",
  "hsa-8889",
  "form-6781",
  "form-8606",
  "form-2441",
  "us-1040",
  "form-8995",
  "form-8812",
  "form-8960",
  { again: "us-1040", after: ["form-8995", "form-8812", "form-8960"] },
  "form-2210",
  { again: "us-1040", after: ["form-2210"] },
  "az-140",
  "ca-540",
  "ma-1",
  "mi-1040",
  "nc-d400",
  "nj-1040",
  "ny-it201",
  "oh-it1040",
  "or-40",
  "pa-40",
  "va-760",
  "ca-5805",
  { again: "ca-540", after: ["ca-5805"] },
];

/** The runs that compute a return holding the forms `formIds`, in order; a form outside the
 * order runs last. */
export function computingOrder(formIds: Iterable<string>): ComputeStep[] {
  const present = new Set(formIds);
  const passes = new Map<string, number>();
  const steps: ComputeStep[] = [];
  const run = (formId: string) => {
    const pass = (passes.get(formId) ?? 0) + 1;
    passes.set(formId, pass);
    steps.push({ formId, pass });
  };
  for (const entry of ORDER) {
    if (typeof entry === "string") {
      if (present.has(entry)) run(entry);
    } else if (present.has(entry.again) && entry.after.some((formId) => present.has(formId))) {
      run(entry.again);
    }
  }
  for (const formId of present) if (!passes.has(formId)) run(formId);
  return steps;
}
