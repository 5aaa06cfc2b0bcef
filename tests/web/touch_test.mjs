// The game on a phone, by touch alone, in a real browser against the real server:
//   node touch_test.mjs BASE_URL SCREENSHOT_DIR
// Chromium emulates a phone held sideways (844 x 390, touch, no mouse or
// keys). A tap near a button presses it, the sound plays through an
// AudioWorklet, the page's own pause and leave controls stand in the
// letterbox margins and do what P and Esc do (refused during the intro), an
// upright phone is asked to turn and holds the game, a whole game is played
// to its end, the name is typed as a phone's keyboard types it and confirmed
// with the page's "Готово", and "ДРУГИЕ ИГРЫ" opens its link in a new tab.
// Exits non-zero at the first failure.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, GamePage, Screen, sleep, waitUntil } from "./browser.mjs";

const [base, shots] = process.argv.slice(2);
const shot = (name) => join(shots, name);
const kSideways = { width: 844, height: 390 }, kUpright = { width: 390, height: 844 };
const kPlayer = "Тач";

function check(ok, what) {
  if (!ok) throw new Error("failed: " + what);
  console.log("ok - " + what);
}

// For a screenshot alone, nothing being checked after it.
const settleForPicture = () => sleep(300);

class Phone {
  constructor(game, cdp) {
    this.game = game;
    this.cdp = cdp;
  }

  async hold({ width, height }) {
    this.size = { width, height };
    await this.cdp.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 2, mobile: true });
  }

  // What the phone's screen shows.
  async screenshot(file) {
    // Asked of the browser directly: puppeteer's own screenshot puts its own page size back.
    const { data } = await this.cdp.send("Page.captureScreenshot", { format: "png" });
    writeFileSync(file, Buffer.from(data, "base64"));
  }

  async tapAt(x, y) {
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // A game pixel.
  async tap(x, y) {
    const p = await this.game.toPage(x, y);
    await this.tapAt(p.x, p.y);
  }

  // An element of the page, in its middle.
  async tapElement(selector) {
    const b = await this.box(selector);
    await this.tapAt(b.left + b.width / 2, b.top + b.height / 2);
  }

  async box(selector) {
    return this.game.page.$eval(selector, (el) => {
      const r = el.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
               shown: getComputedStyle(el).display !== "none" };
    });
  }
}

async function main() {
  const { browser, removeProfile } = await launch();
  const page = await browser.newPage();
  const game = new GamePage(page);
  const cdp = await page.createCDPSession();
  const phone = new Phone(game, cdp);
  try {
    await phone.hold(kSideways);
    await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await game.open(base);
    await game.waitFor("the main menu after the splash", (s) => s.screen === Screen.menu, 30000);
    const canvas = await phone.box("#canvas");
    check(Math.round(canvas.width) === 520 && Math.round(canvas.height) === 390,
          `the game fills the phone's height (${canvas.width} x ${canvas.height})`);
    await settleForPicture();
    await phone.screenshot(shot("phone-menu.png"));

    // 3 game pixels (2 page pixels) above the start button.
    await phone.tap(396, 28);
    await game.waitFor("a game started by a tap just above its button", (s) => s.screen === Screen.game);
    check(true, "a tap just outside a button presses it");
    await game.waitForAudio("the sound after the first touch", (a) => a.state === "running" && a.soundBlocks > 0);
    check(await game.quiet("Module.grostanHost.audio.node instanceof AudioWorkletNode"),
          "the first touch starts the sound, played by an AudioWorklet");

    const pause = await phone.box("#grostan-pause"), leave = await phone.box("#grostan-leave");
    check(pause.shown && leave.shown, "the page shows its pause and leave controls beside the level");
    check(pause.left >= canvas.right && leave.right <= canvas.left,
          `they stand in the letterbox margins, pause right, leave left (${pause.left}, ${leave.right})`);
    check(Math.min(pause.width, pause.height, leave.width, leave.height) >= 44, "both at least 44 page pixels each way");
    check((await game.state()).intro, "the level's intro runs");
    await phone.tapElement("#grostan-pause");
    await phone.tapElement("#grostan-leave");
    await game.inputTaken();
    let s = await game.state();
    check(s.intro && !s.paused && !s.exitAsked, "during the intro neither pause nor the leave question opens, as with P and Esc");

    await game.waitFor("the level after its intro", (st) => !st.intro, 20000);
    await phone.tapElement("#grostan-pause");
    await game.waitFor("the pause", (st) => st.paused);
    await settleForPicture();
    await phone.screenshot(shot("phone-paused.png"));
    await phone.tapElement("#grostan-leave");
    await game.inputTaken();
    check(!(await game.state()).exitAsked, "no leave question while paused, as with Esc");
    await phone.tapElement("#grostan-pause");
    await game.waitFor("the end of the pause", (st) => !st.paused);
    check(true, "the pause control pauses and resumes");

    await phone.tapElement("#grostan-leave");
    await game.waitFor("the leave question", (st) => st.exitAsked);
    await settleForPicture();
    await phone.screenshot(shot("phone-leave.png"));
    await phone.tap(483, 390);  // 12 game pixels below "Нет"
    await game.waitFor("the game again", (st) => !st.exitAsked && st.screen === Screen.game);
    check(true, "the leave control asks, and a tap just below \"no\" answers");

    // Held upright: the hint, and the game held as a hidden tab holds it.
    await phone.hold(kUpright);
    await waitUntil("the hint to turn the phone", () => phone.box("#grostan-turn"), (b) => b.shown);
    s = await game.waitFor("the game held", (st) => st.paused);
    check(!(await phone.box("#grostan-pause")).shown, "upright, the phone is asked to turn and the game waits");
    await phone.screenshot(shot("phone-upright.png"));
    await phone.hold(kSideways);
    await waitUntil("the hint gone", () => phone.box("#grostan-turn"), (b) => !b.shown);
    await game.waitFor("the game going on", (st) => !st.paused);
    check(true, "turned back, the game goes on");

    // Shoots over the field until the score beats the table's last row, then
    // lets the enemies win.
    s = await game.state();
    for (let i = 0, end = Date.now() + 120000; s.score <= s.lowest && s.screen === Screen.game && Date.now() < end; i++) {
      await phone.tap(40 + ((i * 97) % 720), 230 + ((i * 53) % 330));
      await sleep(40);
      if (i % 5 === 0) s = await game.state();
    }
    check(s.score > s.lowest, `taps shoot and score (${s.score} > ${s.lowest})`);
    await phone.screenshot(shot("phone-game.png"));
    s = await game.waitFor("the game-over screen", (st) => st.screen === Screen.gameOver, 300000);
    const finalScore = s.score;
    check(!(await phone.box("#grostan-pause")).shown, "the play controls leave with the level");

    await game.waitFor("the name panel", (st) => st.naming && st.editing, 10000);
    const done = await waitUntil("the page's \"Готово\"", () => phone.box("#grostan-done"), (b) => b.shown);
    const field = await phone.box("#grostan-text");
    check(done.left >= field.right && done.top < field.bottom && done.bottom > field.top && done.height >= 44,
          `"Готово" stands beside the name field (${JSON.stringify(done)})`);
    await cdp.send("Input.insertText", { text: kPlayer });
    await game.waitFor("the name typed", (st) => st.field === kPlayer.toLowerCase());
    check(true, "a name typed as a phone's keyboard types it, in lower case");
    await phone.tap(181, 399);  // the send mark
    await game.inputTaken();
    s = await game.state();
    const kept = await page.evaluate(() => document.activeElement === document.getElementById("grostan-text"));
    check(s.editing && s.send && kept, "a tap on the send mark while typing keeps the typing, the keyboard and the mark");
    await settleForPicture();
    await phone.screenshot(shot("phone-name.png"));
    await phone.tapElement("#grostan-done");
    await game.waitFor("the high-score table", (st) => st.screen === Screen.highScores);
    check((await game.state()).scores.includes(finalScore), `"Готово" confirms the name: ${finalScore} is in the table`);
    const serverTable = () => page.evaluate(async () => (await fetch("/cgi/version.pl?prg=Brimlak&show&type=0")).text());
    await waitUntil("the result on the server's table", serverTable,
                    (t) => t.includes(String(finalScore)) && t.includes(kPlayer.toLowerCase()));
    check(true, "and sends it, under the name in lower case");

    // "ДРУГИЕ ИГРЫ" opens the address of its link file in a new tab.
    const more = `/cgi/version.pl?prg=Brimlak&show&type=0&more`;
    await game.quiet(`FS.writeFile("/user/moregames.url", "[InternetShortcut]\\r\\nURL=" + location.origin + "${more}\\r\\n")`);
    await phone.tap(388, 485);  // back
    await game.waitFor("the menu", (st) => st.screen === Screen.menu);
    const opened = browser.waitForTarget((t) => t.url().endsWith(more), { timeout: 10000 });
    await phone.tap(406, 416);
    await opened;
    check(true, "\"ДРУГИЕ ИГРЫ\" opens its link in a new tab");

    const errors = game.log.filter((l) => l.startsWith("page error"));
    check(errors.length === 0, "no script errors: " + errors.join("; "));
  } catch (e) {
    await phone.screenshot(shot("phone-failure.png")).catch(() => {});
    console.error(e.message);
    console.error("page log:\n  " + game.log.slice(-30).join("\n  "));
    process.exitCode = 1;
  } finally {
    await browser.close();
    removeProfile();
  }
}

main();
