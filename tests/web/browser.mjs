// What the web tests and the web benchmark share: Debian's Chromium started
// headless on a fresh profile, and a page of the game with helpers that speak
// in the game's own 800 x 600 coordinates.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

export const kChromium = process.env.CHROMIUM || "/usr/bin/chromium";

// The screens the game reports (its own numbering).
export const Screen = { splash: 1, menu: 2, game: 3, help: 4, options: 5, highScores: 6, exitConfirm: 7, promo: 8, gameOver: 9 };

export async function launch(profile) {
  const dir = profile || mkdtempSync(join(tmpdir(), "grostan-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    userDataDir: dir,
    // A Russian browser: the page follows the browser's languages, and these
    // tests check the game's own Russian pages.
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run", "--disable-dev-shm-usage", "--window-size=1000,750", "--lang=ru",
           "--accept-lang=ru"],
    // A touch screen as well as a mouse, as on a tablet with a pointer.
    defaultViewport: { width: 1000, height: 750, hasTouch: true },
  });
  return { browser, profile: dir, removeProfile: () => rmSync(dir, { recursive: true, force: true }) };
}

export class GamePage {
  constructor(page) {
    this.page = page;
    this.log = [];
    page.on("console", (m) => this.log.push(m.text()));
    page.on("pageerror", (e) => this.log.push("page error: " + e.message));
  }

  // Reads the page without counting as the player's touch: puppeteer's own
  // evaluate() does count (a user gesture), which would let sound start.
  async quiet(expression) {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
    const r = await this.cdp.send("Runtime.evaluate", { expression, returnByValue: true, userGesture: false });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
    return r.result.value;
  }

  async open(url) {
    await this.page.goto(url, { waitUntil: "load" });
    await waitUntil("the game's start", () => this.quiet("!!(window.Module && Module.grostanRunning)"), (r) => r, 60000);
  }

  async state() {
    return JSON.parse(await this.quiet("UTF8ToString(Module._grostan_state())"));
  }

  // Waits until the game's state passes the test; throws with the last state.
  async waitFor(what, test, timeoutMs = 20000) {
    return waitUntil(what, () => this.state(), test, timeoutMs);
  }

  // Waits until the game has taken every input the page has handed it so far
  // (each is handled whole in the step that takes it), so that what the input
  // did, or did not do, shows in the state from here on.
  async inputTaken() {
    await waitUntil("the game to take the page's input", () => this.quiet("Module.grostanHost.events.length"),
                    (n) => n === 0);
  }

  // The page's sound: its state ("suspended" until the player touches the
  // page) and how many blocks carried sound so far.
  async audio() {
    return this.quiet(`(() => {
      const a = Module.grostanHost && Module.grostanHost.audio;
      return a ? { state: a.ctx ? a.ctx.state : a.state, soundBlocks: a.soundBlocks } : { state: "none", soundBlocks: 0 };
    })()`);
  }

  async waitForAudio(what, test, timeoutMs = 10000) {
    return waitUntil(what, () => this.audio(), test, timeoutMs);
  }

  // Headless Chromium never hides a tab of its own, so the page is told what a
  // browser tells it when the player switches tabs.
  async setHidden(hidden) {
    await this.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  }

  // A game pixel's place on the page.
  async toPage(x, y) {
    const box = await this.page.$eval("#canvas", (c) => {
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    return { x: box.left + ((x + 0.5) * box.width) / 800, y: box.top + ((y + 0.5) * box.height) / 600 };
  }

  async click(x, y) {
    const p = await this.toPage(x, y);
    await this.page.mouse.move(p.x, p.y);
    await this.page.mouse.down();
    await sleep(40);
    await this.page.mouse.up();
  }

  // Colours the canvas shows now: how many pixels are not black, and how many
  // distinct colours there are (a menu has hundreds; a blank canvas one).
  async canvasSummary() {
    return this.page.evaluate(() => {
      const c = document.getElementById("canvas");
      const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      let lit = 0;
      for (let i = 0; i < data.length; i += 4) {
        const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        if (rgb !== 0) lit++;
        if (colours.size < 5000) colours.add(rgb);
      }
      return { width: c.width, height: c.height, lit, colours: colours.size };
    });
  }

  async screenshot(file) {
    await this.page.screenshot({ path: file });
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Asks `probe` until what it gives passes `test`, and returns that; throws
// with the last answer once `timeoutMs` has passed. The tests wait for what
// the game and the page do this way, never for a fixed time.
export async function waitUntil(what, probe, test, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const last = await probe();
    if (test(last)) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last ${JSON.stringify(last)}`);
    await sleep(50);
  }
}
