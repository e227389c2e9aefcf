import { describe, expect, it } from "vitest";

import { FORM_CATALOG, findForm } from "../catalog";
import { releaseAvailable, releaseFile } from "../test/release";
import { formSchema } from "../template";
import type { FormLink } from "./form-links";
import { identityLinks } from "./identity-links";

function linkFor(to: string, keys: readonly string[], key: string): FormLink | undefined {
  return identityLinks(to, new Set(keys)).find((link) => link.key === key);
}

/** The text a link composes from the 1040's values, given by key. */
function composed(link: FormLink | undefined, values: Record<string, string>): string {
  if (link?.source.kind !== "text") throw new Error("not a text link");
  return link.source.compose(link.source.keys.map((key) => values[key] ?? ""));
}

describe("identityLinks", () => {
  it("gives the Form 1040 none: its own fields are the source", () => {
    expect(identityLinks("us-1040", new Set(["YourName:", "Status", "Town:"]))).toEqual([]);
  });

  it("gives only the keys the form has, each from the Form 1040's text", () => {
    const links = identityLinks("hsa-8889", new Set(["YourName:", "YourSocSec#:", "L2"]));
    expect(links.map((link) => [link.from, link.to, link.key, link.source.kind])).toEqual([
      ["us-1040", "hsa-8889", "YourName:", "text"],
      ["us-1040", "hsa-8889", "YourSocSec#:", "text"],
    ]);
    expect(links.map((link) => link.id)).toEqual([
      "us-1040:text>hsa-8889:YourName:",
      "us-1040:text>hsa-8889:YourSocSec#:",
    ]);
    expect(links.every((link) => link.loop === undefined)).toBe(true);
  });

  it.each<[string, string[], Record<string, string>, string]>([
    [
      "YourName:",
      ["Your1stName:", "YourLastName:"],
      { "Your1stName:": "Ann", "YourLastName:": "Lee" },
      "Ann Lee",
    ],
    ["YourName:", ["Your1stName:", "YourLastName:"], { "YourLastName:": "Lee" }, "Lee"],
    ["YourName:", ["Your1stName:", "YourLastName:"], {}, ""],
    [
      "Name:",
      ["Your1stName:", "YourLastName:"],
      { "Your1stName:": "Ann B.", "YourLastName:": "Lee" },
      "Ann B. Lee",
    ],
    ["YourSocSec#:", ["YourSocSec#:"], { "YourSocSec#:": "123-45-6789" }, "123-45-6789"],
    ["SocSec#:", ["YourSocSec#:"], { "YourSocSec#:": "123-45-6789" }, "123-45-6789"],
    ["SocSec:", ["YourSocSec#:"], { "YourSocSec#:": "123-45-6789" }, "123-45-6789"],
    ["Spouse1stName:", ["Spouse1stName:"], { "Spouse1stName:": "Bo" }, "Bo"],
    ["SpouseSocSec#:", ["SpouseSocSec#:"], { "SpouseSocSec#:": "987-65-4321" }, "987-65-4321"],
    ["Number&Street:", ["Number&Street:"], { "Number&Street:": "12 Elm St" }, "12 Elm St"],
    ["Apt#:", ["Apt#:"], { "Apt#:": "4B" }, "4B"],
    ["Town:", ["Town/City:"], { "Town/City:": "Salem" }, "Salem"],
    ["Zipcode:", ["ZipCode:"], { "ZipCode:": "97301" }, "97301"],
    [
      "TownStateZip:",
      ["Town/City:", "State:", "ZipCode:"],
      { "Town/City:": "Salem", "State:": "OR", "ZipCode:": "97301" },
      "Salem, OR 97301",
    ],
    ["TownStateZip:", ["Town/City:", "State:", "ZipCode:"], { "Town/City:": "Salem" }, "Salem"],
    [
      "TownStateZip:",
      ["Town/City:", "State:", "ZipCode:"],
      { "State:": "OR", "ZipCode:": "97301" },
      "OR 97301",
    ],
    [
      "TownStateZip:",
      ["Town/City:", "State:", "ZipCode:"],
      { "Town/City:": "Salem", "ZipCode:": "97301" },
      "Salem, 97301",
    ],
    ["TownStateZip:", ["Town/City:", "State:", "ZipCode:"], {}, ""],
  ])("%s from %j: %j gives %j", (key, from, values, expected) => {
    const link = linkFor("us-1040-sched-c", [key], key);
    expect(link?.source.kind === "text" && link.source.keys).toEqual(from);
    expect(composed(link, values)).toBe(expected);
  });

  // Only these forms spell the filing status as the Form 1040 does; the states have their own.
  it.each([
    ["form-8812", true],
    ["form-8959", true],
    ["form-2210", true],
    ["form-8960", true],
    ["ca-5805", false],
    ["ma-1", false],
    ["va-760", false],
  ])("Status of %s comes from the Form 1040: %s", (formId, carried) => {
    const link = linkFor(formId, ["Status", "YourName:"], "Status");
    expect(link !== undefined).toBe(carried);
    if (link !== undefined)
      expect(composed(link, { Status: "Married/Joint" })).toBe("Married/Joint");
  });

  it("gives no Status link to a form without that key", () => {
    expect(linkFor("form-8812", ["YourName:"], "Status")).toBeUndefined();
  });

  it("leaves the rules as they were for the next form", () => {
    identityLinks("form-8812", new Set(["Status"]));
    expect(linkFor("hsa-8889", ["Status"], "Status")).toBeUndefined();
  });
});

describe.runIf(releaseAvailable)("identityLinks on the release's templates", () => {
  const federal = () => formSchema(releaseFile("US_1040/US_1040_template.txt"));

  const withTemplates = FORM_CATALOG.filter((form) => form.id !== "form-2441").map(
    (form) => [form.id, form.templatePath.replace(/^tax_form_files\//, "")] as const,
  );

  it.each(withTemplates)(
    "%s: single-value keys, filled from keys the Form 1040 has",
    (formId, path) => {
      const schema = formSchema(releaseFile(path));
      const sourceKeys = federal().keys;
      for (const link of identityLinks(formId, schema.keys)) {
        expect(schema.keys).toContain(link.key);
        expect(schema.listKeys.has(link.key), link.key).toBe(false);
        if (link.source.kind !== "text") throw new Error(`${link.id} is not a text link`);
        for (const key of link.source.keys) expect(sourceKeys, link.id).toContain(key);
      }
    },
  );

  // The rules' spellings are the templates': each of these forms gets its filer's fields.
  it.each<[string, string[]]>([
    ["us-1040-sched-c", ["YourName:", "YourSocSec#:", "Number&Street:", "TownStateZip:"]],
    ["form-8812", ["Status", "YourName:", "SocSec:"]],
    ["form-8606", ["Name:", "SocSec#:", "Number&Street:", "Apt#:", "TownStateZip:"]],
    [
      "nj-1040",
      [
        "Your1stName:",
        "YourLastName:",
        "YourSocSec#:",
        "Spouse1stName:",
        "SpouseLastName:",
        "SpouseSocSec#:",
        "Number&Street:",
        "Town:",
        "Zipcode:",
      ],
    ],
  ])("%s takes %j", (formId, keys) => {
    const path = findForm(formId).templatePath.replace(/^tax_form_files\//, "");
    const links = identityLinks(formId, formSchema(releaseFile(path)).keys);
    expect(links.map((link) => link.key).sort()).toEqual([...keys].sort());
  });
});
