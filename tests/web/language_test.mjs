// The page in English and in Russian in a real browser against the real server:
//   node language_test.mjs BASE_URL SCREENSHOT_DIR
// ?lang=en starts the English game with its own pictures laid over the
// Russian ones, the link switches back, and a Russian browser gets the game
// as it always was, without the English download. Exits non-zero at the first
// failure.
import { join } from "node:path";
import { launch, GamePage, Screen } from "./browser.mjs";

const [base, shots] = process.argv.slice(2);

function check(ok, what) {
  if (!ok) throw new Error("failed: " + what);
  console.log("ok - " + what);
}

const kEnglishPictures = "/game/Data/en/Graphic.dxg";

// The game in one language up to its menu: what the page says of itself and
// a picture of the menu.
async function menuIn(browser, url, name) {
  const page = await browser.newPage();
  const game = new GamePage(page);
  try {
    await game.open(url);
    await game.waitFor("the main menu after the splash", (s) => s.screen === Screen.menu, 30000);
    const seen = await game.quiet(`({
      language: Module.grostanLanguage,
      title: document.title,
      english: Module.FS.analyzePath(${JSON.stringify(kEnglishPictures)}).exists,
      link: document.getElementById("language").getAttribute("href"),
    })`);
    await game.screenshot(join(shots, name));
    seen.picture = await page.screenshot();
    return seen;
  } catch (err) {
    console.log(game.log.join("\n"));
    throw err;
  } finally {
    await page.close();
  }
}

async function main() {
  const { browser, removeProfile } = await launch();
  try {
    const en = await menuIn(browser, base + "?lang=en", "menu-en.png");
    check(en.language === "en" && en.title === "Grostan", "?lang=en starts the English game");
    check(en.english, "the English pictures arrived beside the game's own");
    check(en.link === "?lang=ru", "its link leads to the Russian game");
    const ru = await menuIn(browser, base, "menu-ru.png");
    check(ru.language === "ru" && ru.title === "Гростан", "a Russian browser gets the Russian game");
    check(!ru.english, "without downloading the English pictures");
    check(Buffer.compare(en.picture, ru.picture) !== 0, "the two menus differ");
  } finally {
    await browser.close();
    removeProfile();
  }
}

main().catch((err) => {
  console.error(err.stack || String(err));
  process.exit(1);
});
