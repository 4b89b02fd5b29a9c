// What a drawn frame costs the page's main thread (a step and a drawing forced every frame) in
// levels at the moments bench/scripts reach, on a canvas of the size given:
//   node tests/web/frame-cost.mjs [WxH] [level,...] [runs]   (after bash tools/web.sh --build)
// e.g. node tests/web/frame-cost.mjs 2048x1536 taxi,fire
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { Replay, openPage, parseScript, repo, startBrowser, startServer } from "./browser.mjs";

const [width, height] = (process.argv[2] ?? "2048x1536").split("x").map(Number);
const levels = (process.argv[3] ?? "taxi,fire").split(",");
const runs = Number(process.argv[4] ?? 3);
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];

const server = await startServer();
const chromium = await startBrowser();
try {
  for (const level of levels) {
    const commands = parseScript(readFileSync(join(repo, "bench/scripts", `${level}.script`), "utf8"));
    const frames = [];
    for (let i = 0; i < runs; ++i) {
      const opened = await openPage(chromium.browser, server.url, width, height);
      await new Replay(opened.page).run(commands);
      frames.push(...await opened.page.evaluate(() => {
        const cost = [];
        for (let k = 0; k < 120; ++k) {
          const start = performance.now();
          Module._vroomly_advance(1, 2);
          cost.push(performance.now() - start);
        }
        return cost;
      }));
      await opened.page.close();
    }
    console.log(`${level} at ${width}x${height}: step and drawing p50 / p99 ` +
      `${quantile(frames, 0.5).toFixed(2)} / ${quantile(frames, 0.99).toFixed(2)} ms (${frames.length} frames)`);
  }
} finally {
  await chromium.close();
  server.stop();
}
