// The page on a network that is slow, breaks or is not there, against the
// real server behind a proxy that plays the bad network (proxy.mjs):
//   node network_test.mjs SERVER_URL SCREENSHOT_DIR
// Chromium finds the page installable; a second visit without a network
// starts the game from the kept files and a result cannot be sent; the
// table page links back to the game; a download stalled partway goes on
// where it stopped; one that never comes back is reported in Russian with a
// "Повторить" that finishes it; a "Fast 3G" first visit reaches the menu.
import { join } from "node:path";
import { PredefinedNetworkConditions } from "puppeteer-core";
import { launch, GamePage, Screen, waitUntil } from "./browser.mjs";
import { BadNetwork } from "./proxy.mjs";

const [server, shots] = process.argv.slice(2);
const shot = (name) => join(shots, name);
const kStallBytes = 1500000;  // of the data's compressed answer: about half of it

function check(ok, what) {
  if (!ok) throw new Error("failed: " + what);
  console.log("ok - " + what);
}

// A browser of its own on a fresh profile, closed whatever happens.
async function withBrowser(name, body) {
  const { browser, removeProfile } = await launch();
  const page = await browser.newPage();
  const game = new GamePage(page);
  try {
    await body(page, game);
    const errors = game.log.filter((l) => l.startsWith("page error"));
    check(errors.length === 0, `${name}: no script errors ${errors.join("; ")}`);
  } catch (e) {
    await game.screenshot(shot(`failure-${name}.png`)).catch(() => {});
    console.error("page log:\n  " + game.log.slice(-30).join("\n  "));
    throw e;
  } finally {
    await browser.close();
    removeProfile();
  }
}

const menuShown = (game) => game.waitFor("the main menu", (s) => s.screen === Screen.menu, 30000);

// Every file of this build kept by the service worker, and the worker in charge.
async function keptForOffline(game) {
  return waitUntil("the game's files kept for a start without the network", () => game.quiet(`(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    if (!r || !r.active || r.active.state !== "activated") return 0;
    const names = await caches.keys();
    const kept = names.filter((n) => n.startsWith("grostan-"));
    return kept.length === 1 ? (await (await caches.open(kept[0])).keys()).length : 0;
  })()`), (n) => n >= 12, 60000);
}

async function installableAndOffline(proxy) {
  await withBrowser("offline", async (page, game) => {
    await game.open(proxy.url);
    await menuShown(game);
    const kept = await keptForOffline(game);
    check(true, `the service worker keeps the game's ${kept} files`);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0, `Chromium finds the page installable ${JSON.stringify(installabilityErrors)}`);
    const manifest = await cdp.send("Page.getAppManifest");
    const parsed = JSON.parse(manifest.data || "{}");
    check(manifest.errors.length === 0 && parsed.name === "Гростан" && parsed.orientation === "landscape",
          `the manifest names the game, landscape ${JSON.stringify(manifest.errors)}`);
    const icon = await game.quiet(`fetch(document.querySelector("link[rel=icon]").href)
      .then(async (r) => r.headers.get("Content-Type") + " " + (await createImageBitmap(await r.blob())).width)`);
    check(icon === "image/png 32", `the tab has our icon (${icon})`);

    // The network goes: the proxy cuts every connection, the browser is offline.
    proxy.off = true;
    await page.setOfflineMode(true);
    const before = proxy.requests.length;
    await game.open(proxy.url);
    await menuShown(game);
    const drawn = await waitUntil("the menu drawn", () => game.canvasSummary(), (m) => m.colours > 50);
    await game.screenshot(shot("offline-start.png"));
    check(drawn.colours > 50 && proxy.requests.length === before,
          `a second visit without the network starts the game from the kept files (${drawn.colours} colours)`);
    const send = await game.quiet(`fetch("cgi/version.pl?version&prg=Brimlak").then(() => "answered", () => "failed")`);
    check(send === "failed", "offline, the score server's greeting fails instead of coming from a cache");
    await page.setOfflineMode(false);
    proxy.off = false;

    // Online again: the table is the server's own, and leads back to the game.
    await page.goto(proxy.url + "cgi/version.pl?prg=Brimlak&show&type=0", { waitUntil: "load" });
    await game.screenshot(shot("table-page.png"));
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("a#game")]);
    await game.open(page.url());
    check(true, "the table page links back to the game");
  });
}

async function stalledDownloadGoesOn(proxy) {
  await withBrowser("stall", async (page, game) => {
    proxy.requests = [];
    proxy.stallDataAfter = kStallBytes;
    await game.open(proxy.url);
    await menuShown(game);
    const data = proxy.dataRequests();
    const resumed = data.find((r) => /^bytes=[1-9]\d*-$/.test(r.range) && r.status === 206);
    check(resumed && data.length === 2, `a stalled download goes on where it stopped (${JSON.stringify(data)})`);
  });
}

async function deadDownloadAsksToRetry(proxy) {
  await withBrowser("dead", async (page, game) => {
    proxy.requests = [];
    proxy.stallDataAfter = kStallBytes;
    proxy.hangAfterStall = true;
    const started = Date.now();
    await page.goto(proxy.url, { waitUntil: "load" });
    const status = () => page.$eval("#status", (e) => e.textContent);
    const waiting = await waitUntil("the page to say why the download waits", status,
                                    (t) => /^Загрузка… \d+% — \S/.test(t), 20000);
    check(true, `the page says why the download does not move ("${waiting}")`);
    const stuck = () => page.$eval("#stuck", (e) => (e.hidden ? "" : e.textContent.trim()));
    const said = await waitUntil("the message of a download that never comes back", stuck, (t) => t !== "", 60000);
    await game.screenshot(shot("download-stuck.png"));
    check(/^Не удаётся загрузить игру: [^a-zA-Z]+Загружено \d+,\d из \d+,\d МБ\.\s*Повторить$/.test(said),
          `a dead download is reported in Russian in ${((Date.now() - started) / 1000).toFixed(0)} s: "${said}"`);
    proxy.hangAfterStall = proxy.hangData = false;
    proxy.release();
    const asked = proxy.dataRequests().length;
    await page.click("#retry");
    await waitUntil("the game's start", () => game.quiet("!!(window.Module && Module.grostanRunning)"), (r) => r, 60000);
    await menuShown(game);
    const after = proxy.dataRequests().slice(asked);
    check(after.length === 1 && /^bytes=[1-9]\d*-$/.test(after[0].range) && after[0].status === 206,
          `"Повторить" goes on from what had arrived (${JSON.stringify(after)})`);
  });
}

async function fast3g() {
  await withBrowser("fast3g", async (page, game) => {
    const conditions = PredefinedNetworkConditions["Fast 3G"];
    await page.emulateNetworkConditions(conditions);
    // The data comes through the page's worker, whose requests are its own.
    page.on("workercreated", (w) => w.client.send("Network.emulateNetworkConditions", {
      offline: false, latency: conditions.latency, downloadThroughput: conditions.download,
      uploadThroughput: conditions.upload }).catch(() => {}));
    const started = Date.now();
    await page.goto(server, { waitUntil: "load", timeout: 120000 });
    await waitUntil("the game's start", () => game.quiet("!!(window.Module && Module.grostanRunning)"), (r) => r, 180000);
    await menuShown(game);
    await game.screenshot(shot("fast-3g-menu.png"));
    check(true, `a "Fast 3G" first visit reaches the menu (${((Date.now() - started) / 1000).toFixed(0)} s)`);
  });
}

async function main() {
  const proxy = new BadNetwork(server);
  await proxy.start();
  try {
    await installableAndOffline(proxy);
    await stalledDownloadGoesOn(proxy);
    await deadDownloadAsksToRetry(proxy);
    await fast3g();
  } catch (e) {
    console.error(e.message);
    process.exitCode = 1;
  } finally {
    await proxy.stop();
  }
}

main();
