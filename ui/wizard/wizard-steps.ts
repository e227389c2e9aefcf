/** The kind of control a wizard question is answered with. */
export type QuestionType = "select" | "multiselect" | "text" | "number" | "textarea" | "checkbox";

/** One wizard question; its id is the key of its answer. */
export interface WizardQuestion {
  id: string;
  label: string;
  helper?: string;
  type: QuestionType;
  options?: readonly string[];
}

/** One checklist step with its summary, its IRS note and its questions. */
export interface WizardStep {
  id: string;
  title: string;
  plainEnglish: string;
  irsBasis: string;
  questions: readonly WizardQuestion[];
}

/** The states whose returns the OpenTaxSolver release computes, as the checklist offers them. */
export const STATE_CHOICES: readonly string[] = [
  "Not sure",
  "Arizona",
  "California",
  "Massachusetts",
  "Michigan",
  "New Jersey",
  "New York",
  "North Carolina",
  "Ohio",
  "Oregon",
  "Pennsylvania",
  "Virginia",
  "Another state",
];

/** The seven steps of the filing checklist, in order. */
export const WIZARD_STEPS: readonly WizardStep[] = [
  {
    id: "need-to-file",
    title: "Check your filing situation",
    plainEnglish:
      "Start by deciding whether you need to file and whether filing may still help you get money back.",
    irsBasis:
      "The IRS says some people may want to file even if they are not required, especially if they qualify for refundable credits or had too much tax withheld.",
    questions: [
      { id: "taxYear", label: "Tax year", type: "select", options: ["2025"] },
      {
        id: "filingNeed",
        label: "Do you think you need to file a federal return?",
        type: "select",
        options: ["Not sure", "Yes", "No, but I may file to claim a refund"],
      },
      {
        id: "lifeEvents",
        label: "Life events that may affect your taxes",
        type: "multiselect",
        options: [
          "Employment changed",
          "Married or divorced",
          "Had or supported a dependent",
          "Moved states",
          "Retired",
          "Disaster impact",
          "Started side income",
        ],
      },
      {
        id: "extensionPlan",
        label: "Do you expect to need more time to file?",
        helper: "An extension to file is not an extension to pay tax owed.",
        type: "select",
        options: ["No", "Yes", "Not sure"],
      },
    ],
  },
  {
    id: "documents",
    title: "Gather your documents",
    plainEnglish:
      "Collect identification, income records, deduction records, prior-year numbers, and banking details before filling forms.",
    irsBasis:
      "The IRS filing series includes gathering documents, getting tax records or transcripts, and recording adjusted gross income and refund amounts for future use.",
    questions: [
      {
        id: "hasTin",
        label: "Do you have taxpayer identification numbers for everyone on the return?",
        helper: "This may be an SSN, ITIN, or other IRS-recognized taxpayer identification number.",
        type: "select",
        options: ["Yes", "No", "Need to confirm"],
      },
      {
        id: "documentsReady",
        label: "Which records have you gathered?",
        type: "multiselect",
        options: [
          "W-2",
          "1099-INT or 1099-DIV",
          "1099-NEC, 1099-K, or side income records",
          "1099-R or SSA-1099",
          "Mortgage interest or property tax records",
          "Education forms",
          "Child care records",
          "Health coverage or HSA records",
          "Prior-year AGI",
          "Bank routing and account number",
        ],
      },
      {
        id: "ipPin",
        label: "Do you or your spouse have an IRS Identity Protection PIN?",
        type: "select",
        options: ["No", "Yes", "Need to check IRS account"],
      },
      { id: "documentNotes", label: "Missing documents or follow-up notes", type: "textarea" },
    ],
  },
  {
    id: "people",
    title: "Confirm people on the return",
    plainEnglish: "Choose filing status and identify everyone who belongs on the return.",
    irsBasis:
      "The IRS points filers to Form 1040, taxpayer identification numbers, life events, and family-related filing topics.",
    questions: [
      {
        id: "filingStatus",
        label: "Filing status",
        type: "select",
        options: [
          "Single",
          "Married filing jointly",
          "Married filing separately",
          "Head of household",
          "Qualifying surviving spouse",
        ],
      },
      { id: "taxpayerName", label: "Primary taxpayer name", type: "text" },
      { id: "spouseName", label: "Spouse name, if filing jointly or separately", type: "text" },
      { id: "dependentCount", label: "Number of dependents you plan to claim", type: "number" },
      { id: "dependentNotes", label: "Dependent names and relationship notes", type: "textarea" },
      {
        id: "stateOfResidence",
        label: "State you lived in at the end of 2025",
        type: "select",
        options: STATE_CHOICES,
      },
      {
        id: "formerState",
        label: "State you moved from during 2025, if you moved",
        type: "select",
        options: STATE_CHOICES,
      },
    ],
  },
  {
    id: "income",
    title: "Enter income categories",
    plainEnglish:
      "Mark each income type you had so the matching Form 1040 lines and schedules can be reviewed.",
    irsBasis:
      "The IRS notes that wages use Form 1040 and business or side income may require Form 1040 with Schedule C.",
    questions: [
      {
        id: "incomeTypes",
        label: "Income types for 2025",
        type: "multiselect",
        options: [
          "Wages or salary",
          "Interest",
          "Dividends",
          "Capital gains or losses",
          "Retirement distributions",
          "Social Security benefits",
          "Unemployment",
          "Self-employment or side income",
          "Rental, partnership, S corporation, estate, or trust income",
          "Other income",
        ],
      },
      { id: "estimatedWages", label: "Total W-2 wages, if known", type: "number" },
      { id: "estimatedWithholding", label: "Federal tax withheld, if known", type: "number" },
      { id: "incomeNotes", label: "Income notes", type: "textarea" },
    ],
  },
  {
    id: "credits-deductions",
    title: "Review credits and deductions",
    plainEnglish:
      "Identify deductions and credits before computing the return, especially refundable credits that may produce a refund.",
    irsBasis:
      "The IRS highlights credits and deductions, including Earned Income Credit, Child Tax Credit, clean energy credits, and the standard deduction.",
    questions: [
      {
        id: "deductionPlan",
        label: "Deduction approach",
        type: "select",
        options: ["Not sure", "Standard deduction", "Itemized deductions"],
      },
      {
        id: "possibleCredits",
        label: "Credits or deductions to review",
        type: "multiselect",
        options: [
          "Earned Income Credit",
          "Child Tax Credit",
          "Education credits",
          "Child and dependent care credit",
          "Retirement savings contribution credit",
          "Clean energy or vehicle credits",
          "HSA deduction",
          "Home office deduction",
          "Qualified business income deduction",
          "Student loan interest",
          "Charitable contributions",
          "State and local taxes",
          "Mortgage interest",
        ],
      },
      { id: "creditNotes", label: "Credit or deduction notes", type: "textarea" },
    ],
  },
  {
    id: "file-pay-refund",
    title: "Choose how to file, pay, or receive a refund",
    plainEnglish:
      "Decide whether to file electronically, with help, or on paper, then plan refund or payment details.",
    irsBasis:
      "The IRS lists Free File, IRS-certified volunteers, tax professionals, paper forms, tax software, refunds, Direct Pay, payment plans, and EFTPS.",
    questions: [
      {
        id: "filingMethod",
        label: "How do you plan to file?",
        type: "select",
        options: [
          "This desktop app and paper forms",
          "IRS Free File",
          "IRS-certified volunteer help",
          "Tax professional",
          "Other software",
          "Not sure",
        ],
      },
      {
        id: "freeFileEligible",
        label: "Could you qualify for free filing help?",
        helper:
          "IRS pages mention Free File AGI limits and volunteer programs for qualifying filers.",
        type: "multiselect",
        options: [
          "AGI may be at or below IRS Free File limit",
          "Earned income may qualify for volunteer help",
          "Disability support needed",
          "Language support needed",
          "Age 60 or older",
          "Military or veteran filing support",
        ],
      },
      {
        id: "refundOrPay",
        label: "Expected result",
        type: "select",
        options: ["Not sure", "Refund", "Balance due"],
      },
      { id: "paymentOrRefundPlan", label: "Payment or refund plan", type: "textarea" },
    ],
  },
  {
    id: "review",
    title: "Review and prepare for next year",
    plainEnglish:
      "Review your return, save key numbers, and keep notes that will make next year's return easier.",
    irsBasis:
      "The IRS recommends recording exact refund amount and adjusted gross income, checking refunds, amending if needed, and estimating withholding after filing.",
    questions: [
      {
        id: "reviewedForAccuracy",
        label:
          "I reviewed names, taxpayer IDs, income, withholding, credits, deductions, bank details, and signature requirements.",
        type: "checkbox",
      },
      { id: "recordedNumbers", label: "Numbers to record after filing", type: "textarea" },
      { id: "nextYearNotes", label: "Notes for next year", type: "textarea" },
    ],
  },
];
