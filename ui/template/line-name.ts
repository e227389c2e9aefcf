/** A shape of key the templates share, and how the form names the line it stands for. */
interface LineRule {
  pattern: RegExp;
  name(parts: readonly string[]): string;
}

// A line number with at most one letter: 1, 2a, 24z. A second letter is a column where the form
// has columns (Schedule D's D1ad) and otherwise no line at all (B7aa is the question that follows
// 7a), so such keys keep their own names.
const LINE = "(\\d+[a-z]?)";

/** What columns (d) and (e) of Schedule D hold. */
const SCHEDULE_D_COLUMNS: Readonly<Record<string, string>> = { d: "proceeds", e: "cost" };

/** What Schedule CA's columns B and C hold, as California 540's keys name them. */
const CA_COLUMNS: Readonly<Record<string, string>> = {
  Subtr: "subtractions",
  Sub: "subtractions",
  Addit: "additions",
  Add: "additions",
};

const RULES: readonly LineRule[] = [
  // Form 1040 and most other forms: L1a, L25b, L35b: (a routing number). Schedule 1-A writes
  // the parts of line 22a as 22aii and 22aiii, the form as 22a(ii) and 22a(iii).
  {
    pattern: new RegExp(`^L${LINE}(ii|iii)?:?$`),
    name: ([line, part]) => `Line ${line}${part ? `(${part})` : ""}`,
  },
  {
    pattern: new RegExp(`^S([123])_${LINE}:?$`),
    name: ([n, line]) => `Schedule ${n}, line ${line}`,
  },
  {
    pattern: new RegExp(`^S1A_${LINE}(ii|iii)?$`),
    name: ([line, part]) => `Schedule 1-A, line ${line}${part ? `(${part})` : ""}`,
  },
  // The schedules that the US 1040 template holds in itself.
  { pattern: new RegExp(`^A${LINE}$`), name: ([line]) => `Schedule A, line ${line}` },
  { pattern: new RegExp(`^B${LINE}$`), name: ([line]) => `Schedule B, line ${line}` },
  { pattern: new RegExp(`^D${LINE}$`), name: ([line]) => `Schedule D, line ${line}` },
  {
    pattern: /^D(\d+[a-z])([de])$/,
    name: ([line, column]) =>
      `Schedule D, line ${line}, column (${column}), ${SCHEDULE_D_COLUMNS[column as string]}`,
  },
  { pattern: new RegExp(`^AMTws${LINE}$`), name: ([line]) => `Form 6251, line ${line}` },
  {
    pattern: /^CapGains-([A-L])\/([A-L])$/,
    name: ([first, second]) => `Form 8949, box ${first} or ${second}`,
  },
  {
    pattern: /^f8949_spreadsheet-([A-L])\/([A-L]):$/,
    name: ([first, second]) => `Form 8949 spreadsheet, box ${first} or ${second}`,
  },
  // Form 2210 and California's Form 5805: a line of the Schedule AI with its period's column.
  { pattern: /^SchdAI_(\d+[a-d])$/, name: ([line]) => `Schedule AI, line ${line}` },
  { pattern: /^SecA_(\d+[a-d])$/, name: ([line]) => `Section A, line ${line}` },
  {
    pattern: /^FAIWS_(\d+[a-d])$/,
    name: ([line]) => `Federal annualized income worksheet, line ${line}`,
  },
  { pattern: /^L(\d+)WS_(\d+[a-d])$/, name: ([n, line]) => `Line ${n} worksheet, line ${line}` },
  { pattern: /^WSII_(\d+[a-d])$/, name: ([line]) => `Worksheet II, line ${line}` },
  // Form 8995: the five rows (i) to (v) of line 1, each with columns (a) to (c).
  {
    pattern: /^L(\d+)_(i|ii|iii|iv|v)_([a-c]):?$/,
    name: ([line, row, column]) => `Line ${line}(${row}), column (${column})`,
  },
  {
    pattern: /^L(\d+)_worksheet_L(\d+)$/,
    name: ([n, line]) => `Line ${n} worksheet, line ${line}`,
  },
  // State forms' own schedules.
  { pattern: /^SchA_L(\d+)$/, name: ([line]) => `Schedule OR-A, line ${line}` },
  { pattern: /^SchedA_(\d+)$/, name: ([line]) => `Schedule of Adjustments, line ${line}` },
  { pattern: /^Credits_(\d+)$/, name: ([line]) => `Schedule of Credits, line ${line}` },
  { pattern: /^IT196_(\d+)$/, name: ([line]) => `Form IT-196, line ${line}` },
  {
    pattern: new RegExp(`^CA540_(Subtr|Addit)_([ABC])${LINE}$`),
    name: ([column, section, line]) =>
      `Schedule CA, section ${section}, line ${line}, ${CA_COLUMNS[column as string]}`,
  },
  {
    pattern: new RegExp(`^CA540_P2_(Sub|Add)_${LINE}$`),
    name: ([column, line]) => `Schedule CA, part II, line ${line}, ${CA_COLUMNS[column as string]}`,
  },
  {
    pattern: new RegExp(`^CA540_P2_${LINE}$`),
    name: ([line]) => `Schedule CA, part II, line ${line}`,
  },
];

/** Keys that hold one part of a line named by the rest of the key: L1h_type:, L48a_amnt. */
const PART_SUFFIXES: readonly [RegExp, string][] = [
  [/_[Tt]ype:$/, "type"],
  [/_descr:$/, "description"],
  [/_amnt$/, "amount"],
];

/**
 * The name of the line a key stands for, as the form prints it ("Line 1a", "Schedule 1, line
 * 13"), or null for a key that names no line by a shape the templates share (`GPartic`,
 * `CkL6bRegular`, `Your1stName:`).
 */
export function lineName(key: string): string | null {
  for (const { pattern, name } of RULES) {
    const match = pattern.exec(key);
    if (match !== null) return name(match.slice(1));
  }
  for (const [suffix, part] of PART_SUFFIXES) {
    const base = key.replace(suffix, "");
    const line = base === key ? null : lineName(base);
    if (line !== null) return `${line}, ${part}`;
  }
  return null;
}
