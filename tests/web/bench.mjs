// Figures of the game in a web page, in headless Chromium on loopback:
//   node bench.mjs GAME_URL BLANK_URL BUSY_URL NATIVE_BUSY_MS
// prints name=value lines: web_transfer_mb (bytes sent for a first visit,
// compressed), web_menu_ms (navigation to the game's first frame) beside
// web_blank_ms (the same page with an empty program) and their ratio,
// web_menu_screen_ms (navigation to the menu itself, after the splash),
// web_busy_frame_ms / web_busy_frame_ratio (the busiest frame ÷ the native one),
// web_slow_link_s (a first visit over 1.6 Mbit/s down with 150 ms latency)
// beside web_slow_link_download_s (what its bytes take on that link alone),
// and web_offline_start_ms (a visit with the network off, from the kept
// files) beside web_second_visit_ms (the same visit online).
import { launch, sleep, waitUntil } from "./browser.mjs";

const [gameUrl, blankUrl, busyUrl, nativeBusy] = process.argv.slice(2);
const kSettleMs = 3000;

// Navigation to the first painted canvas, in ms.
async function toFirstFrame(page, url) {
  const start = Date.now();
  await page.goto(url, { waitUntil: "domcontentloaded", timeout: 180000 });
  await page.waitForFunction(() => {
    const c = document.getElementById("canvas");
    if (!window.Module || !Module.grostanRunning) return false;
    const p = c.getContext("2d").getImageData(c.width / 2, c.height / 2, 1, 1).data;
    return p[0] + p[1] + p[2] > 0;
  }, { polling: "raf", timeout: 180000 });
  return Date.now() - start;
}

// Navigation to the first painted canvas on a fresh profile; the bytes the
// network carried for it (as sent, compressed). Over a link of `conditions`
// (DevTools' throttling) when given.
async function firstVisit(url, conditions) {
  const { browser, removeProfile } = await launch();
  try {
    const page = await browser.newPage();
    // A browser just started builds its own pages for a second or two (the
    // address bar's popup, in a renderer of its own): a visitor's browser has
    // long done that, so the clock starts once it has settled.
    await sleep(kSettleMs);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    if (conditions) await cdp.send("Network.emulateNetworkConditions", conditions);
    let bytes = 0;
    cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
    // The data comes through the page's worker, whose requests are its own.
    page.on("workercreated", (worker) => {
      worker.client.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
      worker.client.send("Network.enable").catch(() => {});
      if (conditions) worker.client.send("Network.emulateNetworkConditions", conditions).catch(() => {});
    });
    const start = Date.now();
    const ms = await toFirstFrame(page, url);
    // The game's own menu comes after its splash screen, which stays up for
    // a set time whatever the machine: reported beside, not in the ratio.
    let menuMs = NaN;
    if (await page.evaluate(() => typeof Module._grostan_state === "function")) {
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._grostan_state())).screen === 2,
                                 { polling: 50, timeout: 120000 });
      menuMs = Date.now() - start;
    }
    await sleep(200);
    return { ms, bytes, menuMs };
  } finally {
    await browser.close();
    removeProfile();
  }
}

// A visit from the files the service worker keeps, online and then with the
// network off: navigation to the first painted canvas of each.
async function keptVisits(url) {
  const { browser, removeProfile } = await launch();
  try {
    const page = await browser.newPage();
    await toFirstFrame(page, url);
    await waitUntil("the files kept", () => page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      if (!r || !r.active || r.active.state !== "activated") return 0;
      const kept = (await caches.keys()).filter((n) => n.startsWith("grostan-"));
      return kept.length === 1 ? (await (await caches.open(kept[0])).keys()).length : 0;
    }), (n) => n >= 13, 60000);
    await sleep(kSettleMs);
    const online = await toFirstFrame(page, url);
    await page.setOfflineMode(true);
    await sleep(kSettleMs);
    const offline = await toFirstFrame(page, url);
    return { online, offline };
  } finally {
    await browser.close();
    removeProfile();
  }
}

async function busyFrame(url) {
  const { browser, removeProfile } = await launch();
  try {
    const page = await browser.newPage();
    let line = "";
    page.on("console", (m) => { if (m.text().startsWith("busy_frame_ms=")) line = m.text(); });
    await page.goto(url, { waitUntil: "load" });
    for (let i = 0; i < 1200 && !line; i++) await sleep(100);
    return line ? Number(line.split("=")[1]) : NaN;
  } finally {
    await browser.close();
    removeProfile();
  }
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const game = [], blank = [], menuScreen = [];
let transfer = 0;
// Alternated, so a machine busy with other work weighs on both alike.
for (let i = 0; i < 5; i++) {
  const g = await firstVisit(gameUrl);
  game.push(g.ms);
  menuScreen.push(g.menuMs);
  transfer = g.bytes;
  blank.push((await firstVisit(blankUrl)).ms);
}
const menu = median(game), empty = median(blank);
console.log(`web_transfer_mb=${(transfer / 1e6).toFixed(2)}`);
console.log(`web_menu_ms=${menu}`);
console.log(`web_blank_ms=${empty}`);
console.log(`web_menu_ratio=${(menu / empty).toFixed(2)}`);
console.log(`web_menu_screen_ms=${median(menuScreen)}`);
// The slow link: 1.6 Mbit/s down, 150 ms each way and back, once (it takes
// long); its goal is the time its bytes take on that link, plus 20 %.
const kSlowLink = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const slow = await firstVisit(gameUrl, kSlowLink);
console.log(`web_slow_link_s=${(slow.ms / 1000).toFixed(1)}`);
console.log(`web_slow_link_download_s=${(slow.bytes / kSlowLink.downloadThroughput).toFixed(1)}`);
const online = [], offline = [];
for (let i = 0; i < 3; i++) {
  const v = await keptVisits(gameUrl);
  online.push(v.online);
  offline.push(v.offline);
}
console.log(`web_second_visit_ms=${median(online)}`);
console.log(`web_offline_start_ms=${median(offline)}`);
const busy = await busyFrame(busyUrl);
console.log(`web_busy_frame_ms=${busy.toFixed(3)}`);
console.log(`native_busy_frame_ms=${Number(nativeBusy).toFixed(3)}`);
console.log(`web_busy_frame_ratio=${(busy / Number(nativeBusy)).toFixed(2)}`);
