import { lineName } from "../../template";
import { formTitle } from "../return-texts";

/** A field of a form in words: "US 1040, schedule 1, line 13"; a key that names no line stands as
 * it is, its closing colon left out ("Form 8995, FileName1040"). A form alone is its title. */
export function fieldPlace(formId: string, key: string | null): string {
  const title = formTitle(formId);
  if (key === null) return title;
  const name = lineName(key);
  const phrase =
    name === null ? key.replace(/:$/, "") : name.charAt(0).toLowerCase() + name.slice(1);
  return `${title}, ${phrase}`;
}
