// The game in a real browser against the real server:
//   node game_test.mjs BASE_URL SCREENSHOT_DIR
// the menu appears, a click starts a game, a shot scores, P pauses, an option
// and a new high score survive a reload, and a result sent from the game shows
// on the server's table page. Exits non-zero at the first failure.
import { join } from "node:path";
import { launch, GamePage, Screen, sleep } from "./browser.mjs";

const [base, shots] = process.argv.slice(2);
const shot = (name) => join(shots, name);
const kPlayer = "Тест";  // typed on a Russian keyboard layout
// Game pixels of the buttons (centres of the game's own hot rectangles).
const kStart = [396, 57], kOptions = [396, 240], kMusicOff = [471, 242], kOptionsBack = [388, 485];
const kExitYes = [311, 368];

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
    await sleep(500);
    const menu = await game.canvasSummary();
    await game.screenshot(shot("menu.png"));
    check(Math.abs(menu.width / menu.height - 4 / 3) < 0.01 && menu.width >= 800,
          `the canvas keeps 4:3 and fills the page (${menu.width} x ${menu.height})`);
    check(menu.lit > menu.width * menu.height * 0.5 && menu.colours > 50, `the menu is drawn (${menu.lit} lit pixels, ${menu.colours} colours)`);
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
    const fullScreen = async (want) => {
      for (let i = 0; i < 50; i++) {
        if ((await game.quiet("!!document.fullscreenElement")) === want) return true;
        await sleep(100);
      }
      return false;
    };
    await altEnter();
    check(await fullScreen(true), "Alt+Enter makes the page full screen");
    await sleep(300);
    await game.screenshot(shot("full-screen.png"));
    await altEnter();
    check(await fullScreen(false), "Alt+Enter again leaves full screen");

    await game.click(...kStart);
    await game.waitFor("the game screen", (s) => s.screen === Screen.game);
    check(true, "a click on the start button starts a game");
    await sleep(4000);  // the level's intro
    const scored = await shootUntilScored(game, 60000);
    await game.screenshot(shot("shooting.png"));
    check(scored.score > 0, `a shot scores (${scored.score})`);

    await page.keyboard.press("KeyP");
    const paused = await game.waitFor("the pause", (s) => s.paused);
    await sleep(300);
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
    await sleep(300);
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
    await game.waitFor("the name panel", (st) => st.naming, 10000);
    check((await game.state()).send, "the name panel offers to send the result");
    await typeRussian(page, kPlayer);
    await game.screenshot(shot("name.png"));
    await page.keyboard.press("Enter");
    await game.waitFor("the high-score table", (st) => st.screen === Screen.highScores);
    await sleep(1500);  // the two requests to the server
    await game.screenshot(shot("highscores.png"));

    await game.open(page.url());
    const after = await game.state();
    check(after.music === false, "the music switch survives a reload");
    check(after.scores.includes(finalScore), `the new high score survives a reload (${after.scores.join(",")})`);

    const table = await page.evaluate(async () => (await fetch("/cgi/version.pl?prg=Brimlak&show&type=0")).text());
    check(table.includes(String(finalScore)), "the result sent from the game is on the server's table page");
    // The name field keeps Russian letters in lower case, as on the desktop.
    check(table.includes(kPlayer.toLowerCase()), "with the Russian name typed in the game");
    // Quitting as a page can: the question, the promo (when its file is
    // shipped, as on the desktop), then an offer to play again.
    await game.waitFor("the menu after the reload", (st) => st.screen === Screen.menu, 30000);
    await page.keyboard.press("Escape");
    await game.waitFor("the quit question", (st) => st.screen === Screen.exitConfirm);
    await sleep(300);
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
    await sleep(4000);  // the level's intro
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
