// What the browser tests share: the page's server, Debian's Chromium through puppeteer-core,
// the desktop player's headless runner for the figures to compare with, and a replay of the
// player's input scripts through real touch events.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const site = process.env.VROOMLY_WEB_SITE ?? join(repo, "build/web/site");
export const SEED = 1;
export const EPOCH = 1700000000;
export const FRAME = 1 / 60;
// The game's reports that tell what a child reached: scenes and the service calls.
export const REPORTS = new Set(["scene", "screen", "event", "timing", "flurry", "chartboost", "service", "url"]);

export function nativePlayer() {
  const given = process.env.VROOMLY_PLAYER;
  if (given) return given;
  for (const preset of ["release", "debug"]) {
    const path = join(repo, "build", preset, "player", "vroomly");
    if (existsSync(path)) return path;
  }
  throw new Error("no desktop player built (cmake --build build/release), or set VROOMLY_PLAYER");
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const found = spawnSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).stdout.trim();
  if (!found) throw new Error("chromium is not installed (apt-get install chromium)");
  return found;
}

// Serves the site on a free port of the loopback address.
export async function startServer() {
  const child = spawn(process.execPath, [join(repo, "web/serve.mjs"), site, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const url = await new Promise((ok, fail) => {
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const m = text.match(/on (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) ok(m[1]);
    });
    child.on("exit", (code) => fail(new Error(`the page server stopped (${code})`)));
  });
  return { url, stop: () => child.kill() };
}

export async function startBrowser(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), "vroomly-chromium-"));
  const args = [
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-default-apps",
    // The rule a phone applies: no sound before the user's first action on the page.
    "--autoplay-policy=document-user-activation-required",
  ];
  args.push(...extraArgs);
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profile, args,
    protocolTimeout: 600000,
  });
  return { browser, close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
}

// A page at the given size, its storage cleared unless `keep`. `problems` gathers console errors.
export async function openPage(browser, url, width, height, { test = true, keep = false, scale = 1 } = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
  page.on("pageerror", (e) => problems.push(String(e)));
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true, isLandscape: true });
  const query = test ? `?test=1&seed=${SEED}&epoch=${EPOCH}${keep ? "" : "&clear=1"}` : "";
  await page.goto(url + query, { waitUntil: "load" });
  await waitStarted(page);
  return { page, problems };
}

export async function waitStarted(page) {
  await page.waitForFunction(() => window.vroomly && window.vroomly.startedAt !== null, { timeout: 60000 });
}

// Reloads the page until its levels' files are in; the bytes that crossed the network meanwhile.
export async function bytesOnReload(page) {
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  let moved = 0;
  cdp.on("Network.loadingFinished", (e) => { moved += e.encodedDataLength; });
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.vroomly && window.vroomly.levelsAt !== undefined, { timeout: 60000 });
  await cdp.detach();
  return moved;
}

// Runs the desktop player's headless runner on a script; its event log and screenshots folder.
export function runNative(script, width, height) {
  const dir = mkdtempSync(join(tmpdir(), "vroomly-native-"));
  const scriptFile = join(dir, "play.script");
  writeFileSync(scriptFile, script);
  const events = join(dir, "events.jsonl");
  const run = spawnSync(nativePlayer(), [
    "--headless", "--script", scriptFile, "--events", events, "--seed", String(SEED), "--epoch", String(EPOCH),
    "--size", `${width}x${height}`, "--settings", join(dir, "settings.json"), "--screenshots", dir,
  ], { encoding: "utf8", env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
  if (run.status !== 0) throw new Error(`the headless runner failed (${run.status}): ${run.stderr}`);
  const log = readFileSync(events, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
  return { dir, log, cleanup: () => rmSync(dir, { recursive: true, force: true }) };
}

// The player's script format (docs/player.md): one command a line, # comments, double quotes.
export function parseScript(text) {
  const commands = [];
  text.replace(/^\uFEFF/, "").split("\n").forEach((raw, index) => {
    const words = [];
    let word = null, quoted = false;
    for (const c of raw) {
      if (!quoted && c === "#") break;
      if (c === '"') { quoted = !quoted; word = word ?? ""; continue; }
      if (!quoted && /\s/.test(c)) { if (word !== null) words.push(word); word = null; continue; }
      word = (word ?? "") + c;
    }
    if (word !== null) words.push(word);
    if (words.length) commands.push({ line: index + 1, name: words[0], args: words.slice(1) });
  });
  return commands;
}

const frames = (seconds) => Math.round(Number(seconds) / FRAME);

// Plays a script on a test page through real touch events: each finger of the script is a finger
// on the touch screen; a node path is looked up on the page when its command runs.
export class Replay {
  constructor(page) {
    this.page = page;
    this.fingers = new Map();  // script finger -> puppeteer touch handle
  }

  async locate(target, line) {
    const point = await this.page.evaluate((t) => window.vroomly.locate(t), target);
    if (!point) throw new Error(`line ${line}: no node matches '${target}' (scene ${await this.scene()})`);
    return point;
  }

  scene() { return this.page.evaluate(() => window.vroomly.scene()); }
  advance(count, show = false) { return this.page.evaluate((n, s) => window.vroomly.advance(n, s), count, show); }

  async down(finger, p) {
    if (this.fingers.has(finger)) await this.up(finger);
    this.fingers.set(finger, await this.page.touchscreen.touchStart(p.x, p.y));
  }
  async move(finger, p) {
    const handle = this.fingers.get(finger);
    if (handle) await handle.move(p.x, p.y);
  }
  async up(finger, p) {
    const handle = this.fingers.get(finger);
    if (!handle) return;
    if (p) await handle.move(p.x, p.y);
    await handle.end();
    this.fingers.delete(finger);
  }

  async run(commands) {
    for (const c of commands) await this.execute(c);
  }

  async execute({ line, name, args }) {
    const at = (i) => this.locate(args[i], line);
    switch (name) {
      case "wait": return this.advance(frames(args[0]));
      case "wait-scene": {
        const came = await this.page.evaluate((n, l) => window.vroomly.waitScene(n, l), args[0],
          frames(args[1] ?? 60));
        if (!came) throw new Error(`line ${line}: scene '${args[0]}' did not come (at ${await this.scene()})`);
        return;
      }
      case "tap": {
        const p = await at(0);
        await this.down("tap", p); await this.advance(1);
        await this.up("tap", p); return this.advance(1);
      }
      case "down": { const p = await at(1); await this.down(args[0], p); return this.advance(1); }
      case "move": { const p = await at(1); await this.move(args[0], p); return this.advance(1); }
      case "up": { const p = await at(1); await this.up(args[0], p); return this.advance(1); }
      case "drag": {
        const a = await at(0), b = await at(1);
        const steps = Math.max(frames(args[2]), 1);
        await this.down("drag", a); await this.advance(1);
        for (let i = 1; i <= steps; ++i) {
          const f = i / steps;
          await this.move("drag", { x: a.x + (b.x - a.x) * f, y: a.y + (b.y - a.y) * f });
          await this.advance(1);
        }
        await this.up("drag", b); return this.advance(1);
      }
      case "hold": {
        const p = await at(0);
        await this.down("hold", p); await this.advance(1);
        await this.advance(frames(args[1]) - 1);
        await this.up("hold", p); return this.advance(1);
      }
      case "screenshot": case "read": return;  // the runner's own outputs
      default: throw new Error(`line ${line}: '${name}' is not replayed in the browser`);
    }
  }
}

// The share of pixels that differ by more than `tolerance` in some channel, and the mean
// difference, of two PNG pictures of the same size (compared in the page's own canvas).
export async function comparePictures(page, pngA, pngB, tolerance = 40) {
  return page.evaluate(async (a, b, tol) => {
    const load = (data) => new Promise((ok, fail) => {
      const img = new Image();
      img.onload = () => ok(img); img.onerror = fail; img.src = "data:image/png;base64," + data;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height)
      return { sameSize: false, size: [ia.width, ia.height, ib.width, ib.height] };
    const pixels = (img) => {
      const c = document.createElement("canvas");
      c.width = img.width; c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let off = 0, sum = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      sum += d;
      if (d > tol) ++off;
    }
    const n = pa.length / 4;
    return { sameSize: true, offShare: off / n, mean: sum / n };
  }, pngA.toString("base64"), pngB.toString("base64"), tolerance);
}
