// The game in a real browser against the real server:
//   node game_test.mjs BASE_URL SCREENSHOT_DIR
// the menu appears, full screen follows the game's switch and the browser's
// own way out, a click starts a game, a shot scores, P pauses, a name is typed
// as phone keyboards, input methods and hardware keys deliver it, an option
// and a new high score survive a reload, and a result sent from the game shows
// on the server's table page. Exits non-zero at the first failure.
import { join } from "node:path";
import { launch, GamePage, Screen, sleep, waitUntil } from "./browser.mjs";

const [base, shots] = process.argv.slice(2);
const shot = (name) => join(shots, name);
const kPlayer = "Тест";  // typed on a Russian keyboard layout
// Game pixels of the buttons (centres of the game's own hot rectangles).
const kStart = [396, 57], kOptions = [396, 240], kMusicOff = [471, 242], kOptionsBack = [388, 485];
const kExitYes = [311, 368];

// For a screenshot alone, nothing being checked after it: the frame that
// follows a change is on the page.
const settleForPicture = () => sleep(300);

function check(ok, what) {
  if (!ok) throw new Error("failed: " + what);
  console.log("ok - " + what);
}

// Keys as a Russian layout sends them: the physical key's code, the Cyrillic text.
const kRussianKeys = { "Т": ["KeyN", 78], "е": ["KeyT", 84], "с": ["KeyC", 67], "т": ["KeyN", 78] };
async function typeRussian(page, text) {
  const cdp = await page.createCDPSession();
  for (const ch of text) {
    const [code, vk] = kRussianKeys[ch];
    await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key: ch, code, windowsVirtualKeyCode: vk, text: ch, unmodifiedText: ch });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: ch, code, windowsVirtualKeyCode: vk });
    await sleep(60);
  }
  await cdp.detach();
}

// The page's own text field, laid over the game's while a text is edited.
async function textField(page) {
  return page.$eval("#grostan-text", (el) => ({
    shown: getComputedStyle(el).display !== "none",
    focused: document.activeElement === el,
    canvasFocused: document.activeElement === document.getElementById("canvas"),
    box: el.getBoundingClientRect().toJSON(),
  }));
}

// Within two page pixels of the game rectangle [left, top, right, bottom) scaled onto the page.
async function coversField(game, box, [left, top, right, bottom]) {
  const a = await game.toPage(left - 0.5, top - 0.5), b = await game.toPage(right - 0.5, bottom - 0.5);
  return Math.abs(box.left - a.x) < 2 && Math.abs(box.top - a.y) < 2 && Math.abs(box.right - b.x) < 2 && Math.abs(box.bottom - b.y) < 2;
}

// Shoots at points spread over the field until the score moves, or gives up.
async function shootUntilScored(game, limitMs) {
  const end = Date.now() + limitMs;
  for (let i = 0; Date.now() < end; i++) {
    const x = 40 + ((i * 97) % 720), y = 230 + ((i * 53) % 330);
    await game.click(x, y);
    const s = await game.state();
    if (s.score > 0 || s.screen !== Screen.game) return s;
    await sleep(30);
  }
  return game.state();
}

async function main() {
  const { browser, removeProfile } = await launch();
  const page = await browser.newPage();
  const game = new GamePage(page);
  try {
    await game.open(base);
    const first = await game.state();
    if (first.screen === Screen.splash) await game.screenshot(shot("splash.png"));
    await game.waitFor("the main menu after the splash", (s) => s.screen === Screen.menu, 30000);
    const drawn = (m) => m.lit > m.width * m.height * 0.5 && m.colours > 50;
    const menu = await waitUntil("the menu drawn", () => game.canvasSummary(), drawn);
    await game.screenshot(shot("menu.png"));
    check(Math.abs(menu.width / menu.height - 4 / 3) < 0.01 && menu.width >= 800,
          `the canvas keeps 4:3 and fills the page (${menu.width} x ${menu.height})`);
    check(drawn(menu), `the menu is drawn (${menu.lit} lit pixels, ${menu.colours} colours)`);
    const box = await page.$eval("#canvas", (c) => c.getBoundingClientRect().toJSON());
    check(Math.abs(box.width / box.height - 4 / 3) < 0.01 && (Math.abs(box.width - 1000) < 2 || Math.abs(box.height - 750) < 2),
          `the picture is scaled to the page, letterboxed (${box.width} x ${box.height})`);

    await game.click(...kOptions);
    await game.waitFor("the options screen", (s) => s.screen === Screen.options);
    // The first click lets the page play: the menu's music is heard.
    await game.waitForAudio("music after the first click", (a) => a.state === "running" && a.soundBlocks > 0);
    check(true, "music plays after the first click");
    await game.click(...kMusicOff);
    await game.waitFor("music off", (s) => !s.music);
    await game.screenshot(shot("options.png"));
    await game.click(...kOptionsBack);
    await game.waitFor("the menu again", (s) => s.screen === Screen.menu);

    // Alt+Enter switches through the browser's full screen, and back.
    const altEnter = async () => {
      await page.keyboard.down("Alt");
      await page.keyboard.press("Enter");
      await page.keyboard.up("Alt");
    };
    const fullScreen = (want) =>
      waitUntil(`full screen ${want}`, () => game.quiet("!!document.fullscreenElement"), (f) => f === want).then(
        () => true, () => false);
    await altEnter();
    check(await fullScreen(true), "Alt+Enter makes the page full screen");
    check((await game.state()).fullScreen, "the game's full-screen switch is on");
    await settleForPicture();
    await game.screenshot(shot("full-screen.png"));
    // The browser's own way out (its Esc): the game's switch follows it.
    await game.quiet("document.exitFullscreen(), 0");
    await game.waitFor("the switch off after the browser left full screen", (s) => !s.fullScreen);
    await game.inputTaken();
    check(await fullScreen(false) && !(await game.state()).fullScreen,
          "full screen left by the browser turns the game's switch off, and the page stays so");
    await altEnter();
    check(await fullScreen(true), "Alt+Enter makes the page full screen again");
    // Stored as full screen: the page asks at load, which the browser refuses
    // without a touch; the player's first click makes it full screen.
    await game.click(...kOptions);
    await game.waitFor("the options screen", (s) => s.screen === Screen.options);
    await game.click(...kOptionsBack);
    await game.waitFor("the menu again", (s) => s.screen === Screen.menu);
    await game.open(page.url());
    await game.waitFor("the menu after the reload", (s) => s.screen === Screen.menu, 30000);
    check((await game.state()).fullScreen && !(await game.quiet("!!document.fullscreenElement")),
          "a stored full screen is kept while the browser refuses it at load");
    await game.click(50, 580);
    check(await fullScreen(true), "the player's first click makes the stored full screen");
    await altEnter();
    check(await fullScreen(false), "Alt+Enter again leaves full screen");
    check(!(await game.state()).fullScreen, "and the game's switch is off");
    await game.click(...kOptions);
    await game.waitFor("the options screen", (s) => s.screen === Screen.options);
    await game.click(...kOptionsBack);
    await game.waitFor("the menu again", (s) => s.screen === Screen.menu);

    await game.click(...kStart);
    await game.waitFor("the game screen", (s) => s.screen === Screen.game);
    check(true, "a click on the start button starts a game");
    // Shots during the level's intro do nothing: the shooting goes on past it.
    const scored = await shootUntilScored(game, 60000);
    await game.screenshot(shot("shooting.png"));
    check(scored.score > 0, `a shot scores (${scored.score})`);

    await page.keyboard.press("KeyP");
    const paused = await game.waitFor("the pause", (s) => s.paused);
    await settleForPicture();
    await game.screenshot(shot("paused.png"));
    check(paused.paused, "P pauses the game");
    await page.keyboard.press("KeyP");
    await game.waitFor("the pause's end", (s) => !s.paused);
    check(true, "P again resumes it");

    // A hidden tab is a window the player left: the game pauses.
    await game.setHidden(true);
    await game.waitFor("the pause of a hidden tab", (s) => s.paused);
    check(true, "a hidden tab pauses the game");
    await game.setHidden(false);
    await game.waitFor("the game back when the tab is shown", (s) => !s.paused);
    check(true, "the game goes on when the tab is shown again");

    await page.keyboard.press("Escape");
    await game.waitFor("the question on Esc", (s) => s.exitAsked);
    await settleForPicture();
    await game.screenshot(shot("esc-question.png"));
    check(true, "Esc asks whether to leave the game");
    await page.keyboard.press("Escape");
    await game.waitFor("the game again", (s) => !s.exitAsked && s.screen === Screen.game);
    check(true, "Esc again goes back to the game");

    // Keeps shooting until the enemies win: the score must beat the table's last row.
    const end = Date.now() + 420000;
    let s = await game.state();
    for (let i = 0; s.screen === Screen.game && Date.now() < end; i++) {
      const x = 40 + ((i * 97) % 720), y = 230 + ((i * 53) % 330);
      await game.click(x, y);
      await sleep(40);
      if (i % 10 === 0) s = await game.state();
    }
    s = await game.waitFor("the game-over screen", (st) => st.screen === Screen.gameOver, 5000);
    const finalScore = s.score;
    check(finalScore > s.lowest, `the game ends with a score for the table (${finalScore} > ${s.lowest})`);
    await game.waitFor("the name panel", (st) => st.naming && st.editing, 10000);
    check((await game.state()).send, "the name panel offers to send the result");
    const naming = await waitUntil("the page's text field", () => textField(page), (f) => f.shown && f.focused);
    check(naming.shown && naming.focused, "a text field of the page is shown and focused while the name is typed");
    check(await coversField(game, naming.box, [180, 330, 621, 371]),
          `the text field lies over the game's name field (${JSON.stringify(naming.box)})`);
    // As a phone's keyboard and an input method deliver text: no key codes,
    // only the text field's input and composition events.
    const cdp = await page.createCDPSession();
    await cdp.send("Input.insertText", { text: kPlayer.slice(0, 2) });
    await game.waitFor("the text of a phone's keyboard", (st) => st.field === "те");
    check(true, "text inserted by a phone's keyboard reaches the name, in lower case");
    await cdp.send("Input.imeSetComposition", { text: "с", selectionStart: 1, selectionEnd: 1 });
    await game.inputTaken();
    check((await game.state()).field === "те", "a text still being composed is not typed yet");
    await cdp.send("Input.insertText", { text: "с" });
    await game.waitFor("the text an input method commits", (st) => st.field === "тес");
    check(true, "the text an input method commits is typed once");
    // A virtual keyboard's Backspace: an unidentified key, then the deletion.
    await cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "Unidentified", windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 });
    await page.evaluate(() => document.execCommand("delete"));
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Unidentified", windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 });
    await game.waitFor("a letter deleted by a virtual keyboard", (st) => st.field === "те");
    check(true, "a virtual keyboard's Backspace deletes one letter");
    await cdp.detach();
    await typeRussian(page, kPlayer.slice(2));
    await game.waitFor("the name typed on a keyboard", (st) => st.field === kPlayer.toLowerCase());
    await game.inputTaken();
    check((await game.state()).field === kPlayer.toLowerCase(), "keys typed on a keyboard count once");
    await game.screenshot(shot("name.png"));
    // The same with the invisible text field outlined, to see where it lies.
    await page.$eval("#grostan-text", (el) => { el.style.outline = "2px solid #f0f"; });
    await game.screenshot(shot("name-text-field.png"));
    await page.$eval("#grostan-text", (el) => { el.style.outline = "none"; });
    await page.keyboard.press("Enter");
    await game.waitFor("the high-score table", (st) => st.screen === Screen.highScores);
    const named = await waitUntil("the text field's end", () => textField(page),
                                  (f) => !f.shown && !f.focused && f.canvasFocused);
    check(!named.shown && !named.focused && named.canvasFocused, "the text field is gone once the name is confirmed");
    // The two requests to the server: the result is on its table before the reload.
    const serverTable = () => page.evaluate(async () => (await fetch("/cgi/version.pl?prg=Brimlak&show&type=0")).text());
    await waitUntil("the result on the server's table", serverTable, (t) => t.includes(String(finalScore)));
    await game.screenshot(shot("highscores.png"));

    await game.open(page.url());
    const after = await game.state();
    check(after.music === false, "the music switch survives a reload");
    check(after.scores.includes(finalScore), `the new high score survives a reload (${after.scores.join(",")})`);

    const table = await serverTable();
    check(table.includes(String(finalScore)), "the result sent from the game is on the server's table page");
    // The name field keeps Russian letters in lower case, as on the desktop.
    check(table.includes(kPlayer.toLowerCase()), "with the Russian name typed in the game");
    // Quitting as a page can: the question, the promo (when its file is
    // shipped, as on the desktop), then an offer to play again.
    await game.waitFor("the menu after the reload", (st) => st.screen === Screen.menu, 30000);
    await page.keyboard.press("Escape");
    await game.waitFor("the quit question", (st) => st.screen === Screen.exitConfirm);
    await settleForPicture();
    await game.screenshot(shot("quit-question.png"));
    await game.click(...kExitYes);
    await game.waitFor("the game's end", (st) => st.terminated, 30000);
    await page.waitForSelector("#ended:not([hidden])", { timeout: 5000 });
    await game.screenshot(shot("ended.png"));
    check(true, "quitting asks first, then offers to play again");
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#again")]);
    await game.open(page.url());
    await game.waitFor("the menu of the new start", (st) => st.screen === Screen.menu, 30000);
    check(true, "playing again starts the game anew");

    // On a touch screen: a tap presses a button, and a tap shoots.
    const tap = async (x, y) => { const p = await game.toPage(x, y); await page.touchscreen.tap(p.x, p.y); };
    await tap(...kStart);
    await game.waitFor("a game started by a tap", (st) => st.screen === Screen.game);
    let tapped = await game.state();
    for (let i = 0, end = Date.now() + 40000; tapped.score === 0 && tapped.screen === Screen.game && Date.now() < end; i++) {
      await tap(40 + ((i * 97) % 720), 230 + ((i * 53) % 330));
      await sleep(40);
      tapped = await game.state();
    }
    check(tapped.score > 0, `a tap shoots and scores (${tapped.score})`);

    // A damaged stored settings file: the game starts with the defaults, as on the desktop.
    await page.evaluate(() => new Promise((done) => {
      FS.writeFile("/user/Config.cfg", new Uint8Array(4000).map((_, i) => (i * 7919) & 0xff));
      FS.syncfs(false, done);
    }));
    await game.open(page.url());
    const damaged = await game.state();
    check(damaged.music === true && damaged.scores.indexOf(finalScore) < 0,
          `a damaged stored settings file gives the defaults (${JSON.stringify(damaged.scores)})`);

    const errors = game.log.filter((l) => l.startsWith("page error"));
    check(errors.length === 0, "no script errors: " + errors.join("; "));
  } catch (e) {
    await game.screenshot(shot("failure.png")).catch(() => {});
    console.error(e.message);
    console.error("page log:\n  " + game.log.slice(-30).join("\n  "));
    process.exitCode = 1;
  } finally {
    await browser.close();
    removeProfile();
  }
}

main();
