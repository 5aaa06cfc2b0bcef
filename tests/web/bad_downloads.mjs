// Pages whose data download fails or comes back wrong, each served from a
// folder of its own by the real server:
//   node bad_downloads.mjs URL EXPECTED [URL EXPECTED ...]
// The page must say why the game cannot start, and throw nothing.
import { launch, waitUntil } from "./browser.mjs";

const pairs = process.argv.slice(2);
const { browser, removeProfile } = await launch();
let failed = false;
try {
  for (let i = 0; i < pairs.length; i += 2) {
    const [url, says] = [pairs[i], pairs[i + 1]];
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(url, { waitUntil: "load" });
    const status = () => page.$eval("#status", (e) => (e.hidden ? "" : e.textContent));
    const shown = await waitUntil(`"${says}"`, status, (text) => text.includes(says), 30000).catch(status);
    const ok = shown.startsWith("Игра не может начаться") && shown.includes(says) && errors.length === 0;
    console.log(`${ok ? "ok" : "not ok"} - ${new URL(url).pathname}: the page says "${shown}"` +
                (errors.length ? ` (script errors: ${errors.join("; ")})` : ""));
    failed ||= !ok;
    await page.close();
  }
} finally {
  await browser.close();
  removeProfile();
}
process.exitCode = failed ? 1 : 0;
