// The page on a network that is slow, breaks or is not there, against the
// real server behind a proxy that plays the bad network (proxy.mjs):
//   node network_test.mjs SERVER_URL SCREENSHOT_DIR
// Chromium finds the page installable; a second visit without a network
// starts the game from the kept files and a result cannot be sent; the
// table page links back to the game; a download stalled partway goes on
// where it stopped; one that never comes back is reported in Russian with a
// "Повторить" that finishes it; a "Fast 3G" first visit reaches the menu; a
// new build on the server is fetched in the background and runs from the
// next start on (a server of its own, on a copy of the page's folder).
//   node network_test.mjs SERVER_URL SCREENSHOT_DIR GROSTAN_SERVER WEB_DIR
import { spawn } from "node:child_process";
import { createHash } from "node:crypto";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { PredefinedNetworkConditions } from "puppeteer-core";
import { launch, GamePage, Screen, waitUntil } from "./browser.mjs";
import { BadNetwork } from "./proxy.mjs";

const [server, shots, serverProgram, webDir] = process.argv.slice(2);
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
  return waitUntil("the game's files kept for a start without the network", () => game.page.evaluate(`(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    if (!r || !r.active || r.active.state !== "activated") return 0;
    const names = await caches.keys();
    const kept = names.filter((n) => n.startsWith("grostan-"));
    return kept.length === 1 ? (await (await caches.open(kept[0])).keys()).length : 0;
  })()`), (n) => n >= 13, 60000);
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
    const icon = await page.evaluate(`fetch(document.querySelector("link[rel=icon]").href)
      .then(async (r) => r.headers.get("Content-Type") + " " + (await createImageBitmap(await r.blob())).width)`);
    check(icon === "image/png 32", `the tab has our icon (${icon})`);

    // The network goes: the proxy cuts every connection, the browser is offline.
    proxy.off = true;
    await page.setOfflineMode(true);
    // The browser's own check for a newer service worker may still knock.
    const asked = () => proxy.requests.filter((r) => !r.path.endsWith("/grostan-sw.js")).length;
    const before = asked();
    await game.open(proxy.url);
    await menuShown(game);
    const drawn = await waitUntil("the menu drawn", () => game.canvasSummary(), (m) => m.colours > 50);
    await game.screenshot(shot("offline-start.png"));
    check(drawn.colours > 50 && asked() === before,
          `a second visit without the network starts the game from the kept files (${drawn.colours} colours)`);
    const send = await page.evaluate(`fetch("cgi/version.pl?version&prg=Brimlak").then(() => "answered", () => "failed")`);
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

// A download that stops halfway, held open or cut, goes on from there.
async function stalledDownloadGoesOn(proxy) {
  for (const cut of [false, true]) {
    const how = cut ? "cut" : "stalled";
    await withBrowser(how, async (page, game) => {
      proxy.requests = [];
      proxy.stallDataAfter = kStallBytes;
      proxy.cutAtStall = cut;
      await game.open(proxy.url);
      await menuShown(game);
      // The first two: the service worker asks for the data too once the game runs.
      const [first, rest] = proxy.dataRequests();
      check(first.range === "" && first.status === 200 && /^bytes=[1-9]\d*-$/.test(rest.range) && rest.status === 206,
            `a ${how} download goes on where it stopped (${JSON.stringify([first, rest])})`);
    });
  }
  proxy.cutAtStall = false;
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
    check(/^bytes=[1-9]\d*-$/.test(after[0].range) && after[0].status === 206,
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

// grostan-server --web on a folder of its own; its address once it listens.
async function serveFolder(folder) {
  const child = spawn(serverProgram, ["--port", "0", "--rate", "0", "--db", join(folder, "..", "scores.sqlite"),
                                      "--web", folder], { stdio: ["ignore", "ignore", "pipe"] });
  let said = "";
  child.stderr.on("data", (d) => { said += d; });
  const url = await waitUntil("the second server", () => /listening on (http:\S+)/.exec(said), (m) => m, 10000);
  return { url: url[1], stop: () => child.kill() };
}

// The folder as another build would leave it: index.html changed, and the
// service worker with that file's digest and a version of its own.
function newBuild(folder) {
  const sha = (bytes) => createHash("sha256").update(bytes).digest("hex");
  const write = (name, bytes) => {
    writeFileSync(join(folder, name), bytes);
    writeFileSync(join(folder, name + ".gz"), gzipSync(bytes));
  };
  const page = readFileSync(join(folder, "index.html"));
  const next = Buffer.from(page.toString().replace("<title>", "<!-- следующая сборка -->\n<title>"));
  write("index.html", next);
  const worker = readFileSync(join(folder, "grostan-sw.js"), "utf8")
    .replace(sha(page), sha(next)).replace(/var kVersion = "[0-9a-f]+"/, 'var kVersion = "0123456789abcdef"');
  write("grostan-sw.js", Buffer.from(worker));
}

async function newBuildOnNextStart() {
  const work = mkdtempSync(join(tmpdir(), "grostan-build-"));
  const folder = join(work, "web");
  cpSync(webDir, folder, { recursive: true });
  const second = await serveFolder(folder);
  try {
    await withBrowser("update", async (page, game) => {
      await game.open(second.url);
      await keptForOffline(game);
      newBuild(folder);
      // This start still runs the kept build; the new one is fetched meanwhile.
      await game.open(second.url);
      const marked = () => game.quiet(`document.documentElement.outerHTML.includes("следующая сборка")`);
      check(!(await marked()), "a start right after a new build runs the kept one");
      await waitUntil("the new build fetched in the background", () => page.evaluate(`navigator.serviceWorker
        .getRegistration().then((r) => !!(r && r.waiting))`), (w) => w, 60000);
      await page.goto(second.url, { waitUntil: "load" });
      // The page hands over to the new build and starts again: the probe may
      // ask a page that is going away.
      await waitUntil("the new build's start", () => game.quiet(`document.documentElement.outerHTML
        .includes("следующая сборка") && !!(window.Module && Module.grostanRunning)`).catch(() => false), (r) => r, 60000);
      const caches = await page.evaluate(`caches.keys()`);
      check(JSON.stringify(caches) === JSON.stringify(["grostan-0123456789abcdef"]),
            `the next start runs the new build, and only its files are kept (${caches})`);
    });
  } finally {
    second.stop();
    rmSync(work, { recursive: true, force: true });
  }
}

async function main() {
  const proxy = new BadNetwork(server);
  await proxy.start();
  try {
    await installableAndOffline(proxy);
    await stalledDownloadGoesOn(proxy);
    await deadDownloadAsksToRetry(proxy);
    await newBuildOnNextStart();
    await fast3g();
  } catch (e) {
    console.error(e.message);
    process.exitCode = 1;
  } finally {
    await proxy.stop();
  }
}

main();
