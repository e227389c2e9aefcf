// Steps the real-window tests take in the workspace, as a user would: real clicks and key presses.
import { copyFileSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, error, until, type WebDriver, type WebElement } from "selenium-webdriver";

import { settleMs, startFreshApp, type E2eEnvironment } from "./harness";

/** Waits until the banner reads exactly `text` (or matches it) and returns its role. */
export async function waitForBanner(driver: WebDriver, text: string | RegExp): Promise<string> {
  // Read by script alone: the banner may be drawn anew at any moment, and a handle to an element
  // that is gone fails the whole wait.
  let last = "";
  let role = "";
  await driver
    .wait(
      async () => {
        // Text and role of the same banner, read afresh: a new message may replace the element.
        const state = await driver.executeScript<{ text: string; role: string } | null>(
          `const banner = document.querySelector(".status-banner");
           return banner && { text: banner.innerText, role: banner.getAttribute("role") ?? "" };`,
        );
        last = state?.text.trim() ?? "";
        role = state?.role ?? "";
        return typeof text === "string" ? last === text : text.test(last);
      },
      settleMs,
      `the banner never read ${text}`,
    )
    .catch((error: unknown) => {
      throw new Error(`${String(error)}; it read ${JSON.stringify(last)}`);
    });
  return role;
}

/** The tab button of one of the four views. */
export async function tab(driver: WebDriver, name: string): Promise<WebElement> {
  return driver.findElement(By.xpath(`//*[@role="tablist"]//button[normalize-space()="${name}"]`));
}

/** Clicks a tab and waits until it is the active one. */
export async function openTab(driver: WebDriver, name: string): Promise<void> {
  await (await tab(driver, name)).click();
  await driver.wait(
    async () => (await (await tab(driver, name)).getAttribute("aria-selected")) === "true",
    settleMs,
  );
}

/** A labelled box or list of the sidebar. */
export async function sidebarBox(driver: WebDriver, label: string): Promise<WebElement> {
  const id =
    (await driver
      .findElement(By.xpath(`//aside//label[normalize-space()="${label}"]`))
      .getAttribute("for")) ?? "";
  return driver.findElement(By.id(id));
}

/** A button of the sidebar, by its text. */
export async function sidebarButton(driver: WebDriver, name: string): Promise<WebElement> {
  return driver.findElement(By.xpath(`//aside//button[normalize-space()="${name}"]`));
}

/** Replaces a box's text by typing, so the page sees real key presses. */
export async function typeInto(box: WebElement, text: string): Promise<void> {
  await box.click();
  // One key sequence per call: WebKit's driver drops keys that follow a chord in the same call.
  await box.sendKeys(Key.chord(Key.CONTROL, "a"));
  await box.sendKeys(Key.BACK_SPACE);
  await box.sendKeys(text);
}

/**
 * Puts a text into a box at once, as a paste would, for steps whose point is not the typing
 * itself; the page sees one input event.
 */
export async function pasteInto(driver: WebDriver, box: WebElement, text: string): Promise<void> {
  await driver.executeScript(
    `const [box, text] = arguments;
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(box, text);
     box.dispatchEvent(new Event("input", { bubbles: true }));`,
    box,
    text,
  );
}

/** The whole text of the raw view, read through the Raw tab. */
export async function rawText(driver: WebDriver): Promise<string> {
  await openTab(driver, "Raw");
  return driver.executeScript<string>(
    "return document.querySelector(\"textarea[aria-label='Raw OpenTaxSolver template']\").value",
  );
}

/** The card of the Fields view's field with the key. */
export async function fieldCard(driver: WebDriver, key: string): Promise<WebElement> {
  return driver.findElement(By.css(`.tax-field[data-field-key="${key}"]`));
}

/** Picks a form in the sidebar's Form list. */
export async function chooseForm(driver: WebDriver, title: string): Promise<void> {
  const select = await sidebarBox(driver, "Form");
  await select.findElement(By.xpath(`.//option[normalize-space()="${title}"]`)).click();
}

/** How a step fills a path box: typed key by key, or pasted at once. */
type Entry = "typed" | "pasted";

async function enterPath(driver: WebDriver, label: string, path: string, entry: Entry) {
  const box = await sidebarBox(driver, label);
  await (entry === "typed" ? typeInto(box, path) : pasteInto(driver, box, path));
}

/** Loads a file through the sidebar and waits for its notice. */
export async function loadFile(
  driver: WebDriver,
  path: string,
  entry: Entry = "typed",
): Promise<void> {
  await enterPath(driver, "Load path", path, entry);
  await (await sidebarButton(driver, "Load file")).click();
  await waitForBanner(driver, loadedNotice(path));
}

/** The notice after a file loads, which may go on to say that its title chose another form. */
export function loadedNotice(path: string): RegExp {
  const escaped = path.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  return new RegExp(`^Loaded ${escaped}\\.( Its title names .*)?$`);
}

/** Saves the text through the sidebar and waits for its notice. */
export async function saveFile(
  driver: WebDriver,
  path: string,
  entry: Entry = "typed",
): Promise<void> {
  await enterPath(driver, "Save path", path, entry);
  await (await sidebarButton(driver, "Save file")).click();
  await waitForBanner(driver, `Saved ${path}.`);
}

/** Lets the web view paint what the page now shows; a screenshot can lag a frame behind. */
export async function settlePaint(driver: WebDriver): Promise<void> {
  await driver.executeAsyncScript(
    "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 200)));",
  );
}

/** Waits for the question the workspace asks and answers it with the named button. */
export async function answerQuestion(driver: WebDriver, answer: string): Promise<string> {
  const dialog = await driver.wait(
    until.elementLocated(By.css('[role="alertdialog"]')),
    settleMs,
    "no question was asked",
  );
  const title = await dialog.findElement(By.css("h2")).getText();
  await dialog.findElement(By.xpath(`.//button[normalize-space()="${answer}"]`)).click();
  await driver.wait(
    async () => (await driver.findElements(By.css('[role="alertdialog"]'))).length === 0,
    settleMs,
    "the question stayed open",
  );
  return title;
}

/**
 * Enters a folder into the sidebar's OpenTaxSolver folder box. A script presses Enter: after
 * keystrokes dispatched inside the page, the driver's own keys no longer reach it.
 */
export async function enterFolder(driver: WebDriver, folder: string): Promise<void> {
  // The sidebar may draw the box anew while the folder's forms are being looked up at start; a
  // box found just before that is gone, so it is found again.
  for (let attempt = 1; ; attempt += 1) {
    try {
      const box = await sidebarBox(driver, "OpenTaxSolver folder");
      await pasteInto(driver, box, folder);
      await driver.executeScript(
        'arguments[0].dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));',
        box,
      );
      return;
    } catch (failure) {
      if (attempt === 3 || !(failure instanceof error.StaleElementReferenceError)) throw failure;
    }
  }
}

/** Copies the release's US 1040 example from `otsFolder` into `folder` and loads the copy. */
export async function loadUs1040Example(
  driver: WebDriver,
  otsFolder: string,
  folder: string,
): Promise<string> {
  const example = join(folder, "US_1040_example.txt");
  copyFileSync(join(otsFolder, "tax_form_files/US_1040/US_1040_example.txt"), example);
  await loadFile(driver, example, "pasted");
  return example;
}

/** Resizes the window so that its content area (the page's viewport) is `width` by `height`. */
export async function resizeContent(
  driver: WebDriver,
  width: number,
  height: number,
): Promise<void> {
  const viewport = () => driver.executeScript<[number, number]>("return [innerWidth, innerHeight]");
  const rect = await driver.manage().window().getRect();
  const [innerWidth, innerHeight] = await viewport();
  await driver
    .manage()
    .window()
    .setRect({
      width: rect.width + width - innerWidth,
      height: rect.height + height - innerHeight,
    });
  await driver.wait(async () => {
    const [w, h] = await viewport();
    return w === width && h === height;
  }, settleMs);
}

/** Clicks an element once it stands in the middle of its scrolling box, clear of the sidebar's
 * foot that stays in view over the sidebar's end. */
export async function clickInView(driver: WebDriver, element: WebElement): Promise<void> {
  await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", element);
  await element.click();
}

/**
 * Pictures the window at 1280 by 860 and at 960 by 680 into `dir` as `<name>.png` and
 * `<name>-960x680.png`, `shown` brought into view at each size; nothing when `dir` is "".
 */
export async function pictureBothSizes(
  driver: WebDriver,
  dir: string,
  name: string,
  shown: WebElement | null = null,
): Promise<void> {
  if (dir === "") return;
  mkdirSync(dir, { recursive: true });
  // The first start's steps would take the room the view is pictured in.
  for (const hide of await driver.findElements(
    By.css('button[aria-label="Hide the first steps"]'),
  )) {
    await hide.click();
  }
  for (const [width, height, suffix] of [
    [1280, 860, ""],
    [960, 680, "-960x680"],
  ] as const) {
    await resizeContent(driver, width, height);
    if (shown !== null) {
      await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", shown);
    }
    await settlePaint(driver);
    const png = Buffer.from(await driver.takeScreenshot(), "base64");
    writeFileSync(join(dir, `${name}${suffix}.png`), png);
  }
  await resizeContent(driver, 1280, 860);
}

/** Starts the program afresh and points it at the OpenTaxSolver folder `otsFolder`. */
export async function startOnOtsFolder(env: E2eEnvironment, otsFolder: string): Promise<WebDriver> {
  const driver = await startFreshApp(env);
  await waitForBanner(driver, "Loaded US 1040 template.");
  await enterFolder(driver, otsFolder);
  await waitForBanner(driver, /^(Loaded .* template\.|Forms and solvers now come from .*)$/);
  return driver;
}

/** Opens `folder` of `forms` forms as the return folder, through the (scripted) folder chooser. */
export async function openReturnFolderAt(
  driver: WebDriver,
  chooserScript: string,
  folder: string,
  forms: number,
): Promise<void> {
  writeFileSync(chooserScript, `${folder}\n`);
  await clickInView(driver, await sidebarButton(driver, "Open return folder…"));
  await waitForBanner(driver, `Opened the return folder ${folder}: ${forms} forms.`);
}
