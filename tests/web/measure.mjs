// The page's figures for the README: load time, download size, and the frame cost of levels
// at the moments bench/scripts reach (the same moments the native benchmark measures).
//   node tests/web/measure.mjs [runs]        (after bash tools/web.sh --build)
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { Replay, openPage, parseScript, repo, site, startBrowser, startServer } from "./browser.mjs";

const runs = Number(process.argv[2] ?? 5);
const levels = [["Demolition", "demolition.script"], ["Jam factory", "jam.script"]];
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const ms = (v) => v.toFixed(v < 1 ? 3 : 2);

let downloaded = 0;
for (const file of readdirSync(site)) downloaded += gzipSync(readFileSync(join(site, file)), { level: 6 }).length;
console.log(`download: ${(downloaded / 1048576).toFixed(2)} MB compressed (gzip -6), ${readdirSync(site).join(", ")}`);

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
} finally {
  await chromium.close();
  server.stop();
}
