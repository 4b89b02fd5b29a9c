// The page's figures for the README: load time, download size, and the frame cost of levels
// at the moments bench/scripts reach (the same moments the native benchmark measures).
//   node tests/web/measure.mjs [runs]        (after bash tools/web.sh --build)
import { existsSync, readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { Replay, bytesOnReload, openPage, parseScript, repo, site, startBrowser, startServer } from "./browser.mjs";

const runs = Number(process.argv[2] ?? 5);
const levels = [["Demolition", "demolition.script"], ["Jam factory", "jam.script"]];
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const ms = (v) => v.toFixed(v < 1 ? 3 : 2);

let downloaded = 0;
const siteFiles = readdirSync(site, { recursive: true })
  .filter((f) => statSync(join(site, f)).isFile() && !f.endsWith(".br"));
for (const file of siteFiles) downloaded += gzipSync(readFileSync(join(site, file)), { level: 6 }).length;
// As the page's server sends it: brotli where the build made one, gzip otherwise.
const served = (f) => existsSync(join(site, f + ".br")) ? statSync(join(site, f + ".br")).size
  : gzipSync(readFileSync(join(site, f)), { level: 6 }).length;
const menuFirst = ["index.html", "page.js", "messages.js", "page.css", "menu.js", "menu.data", "vroomly.js", "vroomly.wasm"]
  .reduce((sum, f) => sum + served(f), 0);
const sent = siteFiles.reduce((sum, f) => sum + served(f), 0);
console.log(`download: ${(downloaded / 1048576).toFixed(2)} MB compressed (gzip -6); as served ` +
  `${(sent / 1048576).toFixed(2)} MB, of it before the menu ${(menuFirst / 1048576).toFixed(2)} MB; ${siteFiles.length} files`);

const server = await startServer();
const chromium = await startBrowser();
try {
  const loads = [], menus = [];
  for (let i = 0; i < runs; ++i) {
    const { page } = await openPage(chromium.browser, server.url, 1136, 640, { test: false });
    await page.waitForFunction(() => window.vroomly.scene() === "MenuScene", { timeout: 20000, polling: 5 });
    const started = await page.evaluate(() => window.vroomly.startedAt);
    const menu = await page.evaluate(() => performance.now());
    loads.push(started);
    menus.push(menu);
    await page.close();
  }
  console.log(`load (navigation to the game started), p50 of ${runs}: ${quantile(loads, 0.5).toFixed(0)} ms` +
    ` (lowest ${Math.min(...loads).toFixed(0)}, highest ${Math.max(...loads).toFixed(0)});` +
    ` menu running: ${quantile(menus, 0.5).toFixed(0)} ms`);

  // A tablet on a slow link (10 Mbit/s, 40 ms round trips), nothing kept from before.
  const slow = [], rest = [];
  for (let i = 0; i < runs; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.bringToFront();
    await page.setViewport({ width: 1024, height: 768 });
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
      { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
    await page.goto(server.url, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => window.vroomly && window.vroomly.startedAt !== null &&
      window.vroomly.scene() === "MenuScene" && window.vroomly.frames() > 0, { timeout: 60000, polling: 5 });
    slow.push(await page.evaluate(() => performance.now()));
    await page.waitForFunction(() => window.vroomly.levelsAt !== undefined, { timeout: 60000, polling: 5 });
    rest.push(await page.evaluate(() => window.vroomly.levelsAt));
    await context.close();
  }
  console.log(`10 Mbit/s, 40 ms: menu running p50 of ${runs}: ${quantile(slow, 0.5).toFixed(0)} ms` +
    ` (highest ${Math.max(...slow).toFixed(0)}); every level's files in: ${quantile(rest, 0.5).toFixed(0)} ms`);

  // The second visit: what crosses the network once the page has been opened.
  {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url, { waitUntil: "load" });
    await page.waitForFunction(() => window.vroomly && window.vroomly.levelsAt !== undefined, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const moved = await bytesOnReload(page);
    console.log(`second visit: ${(moved / 1024).toFixed(1)} KB through the page's network (the rest from its offline copy)`);
    await context.close();
  }

  for (const [level, script] of levels) {
    const commands = parseScript(readFileSync(join(repo, "bench/scripts", script), "utf8"));
    const steps = [], frames = [];
    for (let i = 0; i < runs; ++i) {
      const opened = await openPage(chromium.browser, server.url, 1136, 640);
      await new Replay(opened.page).run(commands);
      const measured = await opened.page.evaluate(() => {
        const step = [], frame = [];
        for (let k = 0; k < 120; ++k) {
          const start = performance.now();
          window.vroomly.advance(1, true);
          frame.push(performance.now() - start);
          step.push(window.vroomly.frameCost());
        }
        return { step, frame };
      });
      steps.push(...measured.step);
      frames.push(...measured.frame);
      await opened.page.close();
    }
    console.log(`${level}: game step p50 / p99 ${ms(quantile(steps, 0.5))} / ${ms(quantile(steps, 0.99))} ms;` +
      ` step and drawing p50 / p99 ${ms(quantile(frames, 0.5))} / ${ms(quantile(frames, 0.99))} ms` +
      ` (${steps.length} frames)`);
  }

  // A tablet's canvas (2048x1536: 1024x768 at two pixels a point): an animation frame's
  // main-thread time (a step and its drawing) in the taxi and fire levels, then with the CPU
  // four times slower (Emulation.setCPUThrottlingRate).
  for (const rate of [1, 4]) {
    for (const [level, script] of [["Taxi", "taxi.script"], ["Fire", "fire.script"]]) {
      const commands = parseScript(readFileSync(join(repo, "bench/scripts", script), "utf8"));
      const frames = [];
      for (let i = 0; i < Math.min(runs, 3); ++i) {
        const opened = await openPage(chromium.browser, server.url, 1024, 768, { scale: 2 });
        await new Replay(opened.page).run(commands);
        const cdp = await opened.page.createCDPSession();
        await cdp.send("Emulation.setCPUThrottlingRate", { rate });
        frames.push(...await opened.page.evaluate(() => {
          const spent = [];
          for (let k = 0; k < 60; ++k) {
            const start = performance.now();
            window.vroomly.advance(1, true);
            spent.push(performance.now() - start);
          }
          return spent;
        }));
        await cdp.detach();
        await opened.page.close();
      }
      console.log(`2048x1536, CPU x${rate}: ${level} step and drawing p50 / p99` +
        ` ${ms(quantile(frames, 0.5))} / ${ms(quantile(frames, 0.99))} ms (${frames.length} frames)`);
    }
  }
} finally {
  await chromium.close();
  server.stop();
}
