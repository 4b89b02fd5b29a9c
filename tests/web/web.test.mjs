// The web page in Debian's Chromium, headless, played by touch: it starts into the menu at
// every playthrough size looking like the desktop player, every bundled demo reaches the
// scenes and reports the headless runner reaches, several fingers, a cancelled touch, a hidden
// page and a reload work, and nothing reaches the console as an error.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { request as httpRequest } from "node:http";
import { networkInterfaces } from "node:os";
import { join } from "node:path";
import {
  EPOCH, REPORTS, Replay, SEED, bytesOnReload, comparePictures, openPage, parseScript, repo, runNative, startBrowser, startServer,
  waitStarted,
} from "./browser.mjs";

let server, chromium;
before(async () => {
  server = await startServer();
  chromium = await startBrowser();
});
after(async () => {
  await chromium?.close();
  server?.stop();
});

async function closeClean(opened) {
  await opened.page.close();
  assert.deepEqual(opened.problems, [], "errors on the console");
}

const reports = (log) => log.filter((e) => REPORTS.has(e.type));

describe("the menu", () => {
  const menu = "wait-scene MenuScene 5\nwait 1\n";
  for (const [width, height] of [[1024, 768], [960, 640], [1136, 640], [2400, 1080]]) {
    test(`at ${width}x${height} looks as in the desktop player`, async () => {
      const native = runNative(menu + "screenshot menu.png\n", width, height);
      const opened = await openPage(chromium.browser, server.url, width, height);
      try {
        await new Replay(opened.page).run(parseScript(menu));
        await opened.page.evaluate(() => window.vroomly.advance(0, true));
        const shot = await opened.page.screenshot({ type: "png" });
        const same = await comparePictures(opened.page, shot, readFileSync(join(native.dir, "menu.png")));
        assert.ok(same.sameSize, `sizes differ: ${JSON.stringify(same.size)}`);
        // Different rasterisers: edges and text differ a little, the picture does not.
        assert.ok(same.offShare < 0.06 && same.mean < 6, `pictures differ: ${JSON.stringify(same)}`);
        console.log(`menu ${width}x${height}: ${JSON.stringify(same)}`);
      } finally {
        native.cleanup();
      }
      await closeClean(opened);
    });
  }
});

test("on a dense screen (two pixels a point) a touch lands under the finger", async () => {
  const opened = await openPage(chromium.browser, server.url, 1136, 640, { scale: 2 });
  const { page } = opened;
  assert.equal(await page.evaluate(() => document.getElementById("canvas").width), 2272);
  await new Replay(page).run(parseScript("wait-scene MenuScene 5\nwait 1\ntap BtnPlay\nwait-scene TaxiScene 5\n"));
  await closeClean(opened);
});

describe("a screen that turns", () => {
  const buttons = ["BtnPlay", "BtnLeft", "BtnRight", "SettingsBtn", "MoreGamesBtn"];
  const where = (page) => page.evaluate((names) => names.map((n) => window.vroomly.locate(n)), buttons);

  test("a phone opened upright and turned fills its screen, its buttons where a page opened sideways has them", async () => {
    const upright = await openPage(chromium.browser, server.url, 360, 800);
    const { page } = upright;
    await new Replay(page).run(parseScript("wait-scene MenuScene 5\nwait 1\n"));
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "flex",
      "upright, the page asks to turn the phone");
    await page.setViewport({ width: 800, height: 360, hasTouch: true, isLandscape: true });
    await page.waitForFunction(() => document.getElementById("canvas").width === 800, { timeout: 5000 });
    await page.evaluate(() => window.vroomly.advance(1, true));
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "none");
    const black = await page.evaluate(async () => {
      // Drawn and read in one task: a WebGL canvas keeps its pixels only until the page shows them.
      window.vroomly.advance(0, 2);
      const shot = document.getElementById("canvas").toDataURL("image/png");
      const img = new Image();
      await new Promise((ok) => { img.onload = ok; img.src = shot; });
      const c = document.createElement("canvas");
      c.width = img.width; c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      let dark = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] < 8 && d[i + 1] < 8 && d[i + 2] < 8) ++dark;
      return dark / (d.length / 4);
    });
    assert.ok(black < 0.05, `${(black * 100).toFixed(1)} % of the pixels are black`);
    const turned = await where(page);
    const sideways = await openPage(chromium.browser, server.url, 800, 360);
    await new Replay(sideways.page).run(parseScript("wait-scene MenuScene 5\nwait 1\n"));
    await sideways.page.evaluate(() => window.vroomly.advance(1, true));
    const made = await where(sideways.page);
    buttons.forEach((name, i) => {
      assert.ok(made[i] && turned[i], `${name} is on both pages`);
      assert.ok(Math.abs(made[i].x - turned[i].x) < 1 && Math.abs(made[i].y - turned[i].y) < 1,
        `${name}: ${JSON.stringify(turned[i])} turned, ${JSON.stringify(made[i])} opened sideways`);
    });
    console.log(`turned 360x800 to 800x360: ${(black * 100).toFixed(2)} % black`);
    await closeClean(sideways);
    await closeClean(upright);
  });
});

describe("when the game cannot go on", () => {
  const failure = (page) => page.evaluate(() => {
    const box = document.getElementById("failure");
    return getComputedStyle(box).display === "none" ? null
      : { kind: box.dataset.kind, text: document.getElementById("failure-text").textContent };
  });

  test("without WebGL the page shows its picture and a sentence in the page's language within 2 s", async () => {
    const noGl = await startBrowser(["--disable-webgl"]);
    try {
      const page = await noGl.browser.newPage();
      await page.setViewport({ width: 1136, height: 640 });
      // A German browser.
      const cdp = await page.createCDPSession();
      await cdp.send("Emulation.setUserAgentOverride",
        { userAgent: await noGl.browser.userAgent(), acceptLanguage: "de-DE,de" });
      const start = Date.now();
      await page.goto(server.url, { waitUntil: "domcontentloaded" });
      await page.waitForFunction(() => getComputedStyle(document.getElementById("failure")).display !== "none",
        { timeout: 2000, polling: 20 });
      const shown = Date.now() - start;
      assert.deepEqual(await failure(page), {
        kind: "nowebgl", text: "Dieser Browser kann das Spiel nicht zeigen: Versuchen Sie einen anderen Browser.",
      });
      assert.ok(await page.evaluate(() => document.querySelector("#failure img").naturalWidth > 0), "the picture");
      console.log(`no WebGL: the failure picture after ${shown} ms`);
    } finally {
      await noGl.close();
    }
  });

  test("levels' files that cannot come leave no touch waiting: the page says the game stopped", async () => {
    const context = await chromium.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setRequestInterception(true);
      page.on("request", (r) => (r.url().endsWith("/levels.data") ? r.abort() : r.continue()));
      await page.goto(server.url, { waitUntil: "load" });
      await page.waitForFunction(() => window.vroomly.failure() === "stopped", { timeout: 20000 });
      assert.equal((await failure(page)).kind, "stopped");
    } finally {
      await context.close();
    }
  });

  test("a lost context that comes back draws the level again", async () => {
    const opened = await openPage(chromium.browser, server.url, 1136, 640);
    const { page } = opened;
    await new Replay(page).run(parseScript("wait-scene MenuScene 5\ntap BtnPlay\nwait-scene TaxiScene 5\nwait 1\n"));
    await page.evaluate(() => window.vroomly.advance(0, true));
    const before = await page.screenshot({ type: "png" });
    await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
      window.loser = gl.getExtension("WEBGL_lose_context");
      window.loser.loseContext();
    });
    await page.waitForFunction(() => window.vroomly.failure() === "lost", { timeout: 5000 });
    assert.equal((await failure(page)).kind, "lost");
    await page.evaluate(() => window.loser.restoreContext());
    await page.waitForFunction(() => window.vroomly.failure() === null, { timeout: 5000 });
    await page.evaluate(() => window.vroomly.advance(0, true));
    assert.equal(await failure(page), null);
    const after = await page.screenshot({ type: "png" });
    const same = await comparePictures(page, after, before);
    assert.ok(same.sameSize && same.offShare < 0.01, `drawn again: ${JSON.stringify(same)}`);
    await closeClean(opened);
  });
});

describe("home screen and offline", () => {
  test("the manifest names the game, its own icons, landscape and full screen", async () => {
    const opened = await openPage(chromium.browser, server.url, 1136, 640, { test: false });
    const cdp = await opened.page.createCDPSession();
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, [], "the browser's manifest parser found faults");
    const data = JSON.parse(manifest.data);
    assert.equal(data.name, "Vroomly");
    assert.equal(data.display, "fullscreen");
    assert.equal(data.orientation, "landscape");
    assert.match(data.background_color, /^#[0-9a-f]{6}$/);
    const sizes = await opened.page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
      const img = new Image();
      img.src = icon.src;
      await img.decode();
      return `${img.naturalWidth}x${img.naturalHeight}`;
    })), data.icons);
    assert.deepEqual(sizes, data.icons.map((i) => i.sizes));
    assert.ok(data.icons.some((i) => i.sizes === "512x512") && data.icons.some((i) => i.sizes === "256x256"));
    await cdp.detach();
    await closeClean(opened);
  });

  test("after one visit the page starts with the network off, and a second visit moves under 100 KB", async () => {
    const context = await chromium.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const problems = [];
      page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
      await page.setViewport({ width: 1136, height: 640, hasTouch: true, isLandscape: true });
      await page.goto(server.url, { waitUntil: "load" });
      await page.waitForFunction(() => window.vroomly.levelsAt !== undefined, { timeout: 60000 });
      // Installed and holding every file of the build.
      await page.evaluate(() => navigator.serviceWorker.ready);
      const kept = await page.evaluate(async () => {
        const names = await caches.keys();
        const cache = await caches.open(names[0]);
        return { names, files: (await cache.keys()).length };
      });
      assert.equal(kept.names.length, 1);
      assert.ok(kept.files > 10, `${kept.files} files kept`);

      // Again, with the network on: what moves over the wire.
      const moved = await bytesOnReload(page);
      assert.ok(moved < 100 * 1024, `${moved} bytes on a second visit`);
      console.log(`second visit: ${moved} bytes`);

      await page.setOfflineMode(true);
      await page.reload({ waitUntil: "load" });
      await page.waitForFunction(() => window.vroomly && window.vroomly.scene() === "MenuScene" &&
        window.vroomly.levelsAt !== undefined, { timeout: 60000 });
      await page.close();
      assert.deepEqual(problems, [], "errors on the console");
    } finally {
      await context.close();
    }
  });
});

describe("the page's server", () => {
  const get = (url, headers = {}) => new Promise((ok, fail) => {
    const request = httpRequest(url, { headers }, (response) => {
      response.resume();
      response.on("end", () => ok(response));
    });
    request.on("error", fail);
    request.end();
  });

  test("answers with validators, 304 on a second ask, and 400 on a malformed address", async () => {
    const first = await get(server.url + "vroomly.wasm", { "accept-encoding": "gzip" });
    assert.equal(first.statusCode, 200);
    assert.equal(first.headers["cache-control"], "no-cache");
    assert.match(first.headers.etag, /^".+"$/);
    const again = await get(server.url + "vroomly.wasm", { "if-none-match": first.headers.etag });
    assert.equal(again.statusCode, 304);
    assert.equal((await get(server.url + "%E0%A4%A")).statusCode, 400);
    assert.equal((await get(server.url + "..%2f..%2fetc%2fpasswd")).statusCode, 404);
  });

  test("is reached on this machine only, unless asked to serve the network", async () => {
    const outside = Object.values(networkInterfaces()).flat().find((a) => a && a.family === "IPv4" && !a.internal);
    if (!outside) return;  // no network: nothing to be reached from
    const port = new URL(server.url).port;
    await assert.rejects(get(`http://${outside.address}:${port}/`), /ECONNREFUSED/);
  });
});

describe("every demo", () => {
  const demos = readdirSync(join(repo, "content/demo")).filter((f) => f.endsWith(".script")).sort();
  for (const demo of demos) {
    test(`${demo} reaches the same scenes and reports by touch`, async () => {
      const text = readFileSync(join(repo, "content/demo", demo), "utf8");
      const native = runNative(text, 1136, 640);
      native.cleanup();
      const opened = await openPage(chromium.browser, server.url, 1136, 640);
      await new Replay(opened.page).run(parseScript(text));
      const log = await opened.page.evaluate(() => window.vroomly.events);
      // The same frames: the same reports at the same game times.
      const strip = (events) => reports(events).map((e) => JSON.stringify(e));
      assert.deepEqual(strip(log), strip(native.log));
      assert.ok(reports(log).length > 0);
      await closeClean(opened);
    });
  }
});

describe("touches", () => {
  test("two fingers at once are two fingers, and each is answered", async () => {
    const opened = await openPage(chromium.browser, server.url, 1136, 640);
    const replay = new Replay(opened.page);
    await replay.run(parseScript("wait-scene MenuScene 5\nwait 1\n"));
    const { page } = opened;
    // One finger rests on the sky; a second, while it is down, presses play.
    const first = await page.touchscreen.touchStart(300, 120);
    await replay.advance(1);
    const play = await replay.locate("BtnPlay");
    const second = await page.touchscreen.touchStart(play.x, play.y);
    await replay.advance(1);
    assert.equal(await page.evaluate(() => window.vroomly.fingers()), "1,2");
    await second.end();
    await replay.advance(1);
    assert.equal(await page.evaluate(() => window.vroomly.fingers()), "1");
    await first.end();
    await replay.advance(1);
    assert.equal(await page.evaluate(() => window.vroomly.waitScene("TaxiScene", 300)), true);
    await closeClean(opened);
  });

  test("a touch the browser cancels presses nothing, and the next one works", async () => {
    const opened = await openPage(chromium.browser, server.url, 1136, 640);
    const replay = new Replay(opened.page);
    await replay.run(parseScript("wait-scene MenuScene 5\nwait 1\n"));
    const play = await replay.locate("BtnPlay");
    const cdp = await opened.page.createCDPSession();
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: play.x, y: play.y }] });
    await replay.advance(1);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchCancel", touchPoints: [] });
    // The browser may hand the cancel to the page after the call returns.
    await opened.page.waitForFunction(() => window.vroomly.fingers() === "", { timeout: 5000 });
    await replay.advance(120);
    assert.equal(await replay.scene(), "MenuScene");
    await replay.run(parseScript("tap BtnPlay\nwait-scene TaxiScene 5\n"));
    await cdp.detach();
    await closeClean(opened);
  });

  test("draws only when the picture changed: the idle menu draws nothing", async () => {
    const opened = await openPage(chromium.browser, server.url, 1136, 640, { test: false });
    const { page } = opened;
    await page.waitForFunction(() => window.vroomly.scene() === "MenuScene", { timeout: 20000 });
    const drawnAtStart = await page.evaluate(() => window.vroomly.drawn());
    assert.ok(drawnAtStart > 0, "the menu was drawn");
    await new Promise((ok) => setTimeout(ok, 8000));
    const [drawn, frames] = await page.evaluate(() => [window.vroomly.drawn(), window.vroomly.frames()]);
    await new Promise((ok) => setTimeout(ok, 5000));
    const [drawnLater, framesLater] = await page.evaluate(() => [window.vroomly.drawn(), window.vroomly.frames()]);
    assert.ok(framesLater - frames > 60, "the game kept stepping");
    assert.equal(drawnLater - drawn, 0, "frames drawn in 5 s of an idle menu");
    // A touch changes the picture and is drawn.
    const button = await page.evaluate(() => window.vroomly.locate("BtnRight"));
    const touch = await page.touchscreen.touchStart(button.x, button.y);
    await touch.end();
    await page.waitForFunction((n) => window.vroomly.drawn() > n, { timeout: 5000 }, drawnLater);
    await closeClean(opened);
  });
});

describe("the page", () => {
  test("hidden, the game goes to the background and stops; shown, it comes back", async () => {
    const opened = await openPage(chromium.browser, server.url, 1136, 640);
    const { page } = opened;
    const replay = new Replay(page);
    await replay.run(parseScript("wait-scene MenuScene 5\ntap BtnPlay\nwait-scene TaxiScene 5\nwait 2\n"));
    const other = await chromium.browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 10000 });
    const away = (await page.evaluate(() => window.vroomly.events.length));
    await replay.advance(60);
    const log = await page.evaluate(() => window.vroomly.events);
    // Leaving pauses the music and stores the sound switch; nothing plays while away.
    const left = log.slice(away - 10);
    assert.ok(log.some((e) => e.type === "setting" && e.key === "isSoundDisabled"), "the sound switch is stored");
    assert.ok(left.some((e) => e.type === "music" && e.action === "pause"), "the music pauses");
    assert.ok(!log.slice(away).some((e) => e.type === "sound" && e.action === "play"), "a sound played while away");
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "visible", { timeout: 10000 });
    await replay.advance(2);
    const back = await page.evaluate(() => window.vroomly.events);
    assert.ok(back.slice(away).some((e) => e.type === "music" && e.action === "resume"), "the music resumes");
    await other.close();
    await closeClean(opened);
  });

  test("a reload keeps the sound switched off", async () => {
    const opened = await openPage(chromium.browser, server.url, 1136, 640);
    const { page } = opened;
    const replay = new Replay(page);
    await replay.run(parseScript("wait-scene MenuScene 5\nwait 1\ntap SettingsBtn\nwait 1\n"));
    // The box is ticked when the sound is off.
    assert.equal(await page.evaluate(() => window.vroomly.selected("settingsLayer/Level1/Sound")), 0);
    await replay.run(parseScript("tap settingsLayer/Level1/Sound\nwait 0.5\n"));
    assert.equal(await page.evaluate(() => window.vroomly.selected("settingsLayer/Level1/Sound")), 1);
    await page.reload({ waitUntil: "load" });
    // The ad pacing time is kept beside it.
    const kept = JSON.parse(await page.evaluate(() => localStorage.getItem("vroomly.settings")));
    assert.equal(kept.isSoundDisabled, true);
    assert.equal(typeof kept.timeFromLastAds, "number");
    await page.waitForFunction(() => window.vroomly && window.vroomly.startedAt !== null, { timeout: 60000 });
    await replay.run(parseScript("wait-scene MenuScene 5\nwait 1\ntap SettingsBtn\nwait 1\n"));
    assert.equal(await page.evaluate(() => window.vroomly.selected("settingsLayer/Level1/Sound")), 1);
    await closeClean(opened);
  });

  test("keeps the browser's gestures away: scrolling, zoom, long-press menus, selection", async () => {
    const opened = await openPage(chromium.browser, server.url, 1136, 640);
    const kept = await opened.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const style = getComputedStyle(canvas), body = getComputedStyle(document.body);
      const cancelled = (type, make) => {
        const event = make(type);
        canvas.dispatchEvent(event);
        return event.defaultPrevented;
      };
      const plain = (type) => new Event(type, { bubbles: true, cancelable: true });
      return {
        touchAction: [style.touchAction, body.touchAction],
        userSelect: [style.userSelect, body.userSelect],
        overscroll: body.overscrollBehaviorY,
        viewport: document.querySelector("meta[name=viewport]").content.includes("user-scalable=no"),
        contextmenu: cancelled("contextmenu", (t) => new MouseEvent(t, { bubbles: true, cancelable: true })),
        selectstart: cancelled("selectstart", plain),
        touchmove: cancelled("touchmove", plain),
        gesturestart: cancelled("gesturestart", plain),
      };
    });
    assert.deepEqual(kept, {
      touchAction: ["none", "none"], userSelect: ["none", "none"], overscroll: "none", viewport: true,
      contextmenu: true, selectstart: true, touchmove: true, gesturestart: true,
    });
    await closeClean(opened);
  });

  test("plays in real time from the animation frames", async () => {
    const opened = await openPage(chromium.browser, server.url, 1136, 640, { test: false });
    const { page } = opened;
    await page.waitForFunction(() => window.vroomly.scene() === "MenuScene", { timeout: 20000 });
    const before = await page.evaluate(() => window.vroomly.frames());
    await new Promise((ok) => setTimeout(ok, 1000));
    const steps = (await page.evaluate(() => window.vroomly.frames())) - before;
    // A second of 1/60 s steps; a slow software-drawn frame may let some time go.
    assert.ok(steps > 10 && steps <= 66, `${steps} steps in a second`);
    await closeClean(opened);
  });

  test("one touch, the first the page gets, turns the sound on and the page to full screen", async () => {
    // No gesture of the driver's own: the page is opened and read through the protocol alone.
    const page = await chromium.browser.newPage();
    const problems = [];
    page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
    await page.setViewport({ width: 1136, height: 640, hasTouch: true, isLandscape: true });
    const cdp = await page.createCDPSession();
    const look = async (expression) => {
      const { result } = await cdp.send("Runtime.evaluate", { expression, userGesture: false, returnByValue: true });
      return result.value;
    };
    const until = async (expression, what) => {
      for (const start = Date.now(); !(await look(expression));) {
        if (Date.now() - start > 10000) throw new Error(`${what} did not come`);
        await new Promise((ok) => setTimeout(ok, 50));
      }
    };
    await page.goto(server.url, { waitUntil: "load" });
    await until("window.vroomly && window.vroomly.scene() === 'MenuScene'", "the menu");
    assert.deepEqual(await look("[navigator.userActivation.hasBeenActive, Module.SDL2.audioContext.state]"),
      [false, "suspended"], "the browser's rule keeps the sound off before a touch");
    const play = await look("window.vroomly.locate('BtnPlay')");
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: play.x, y: play.y }] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await until("Module.SDL2.audioContext.state === 'running'", "the sound");
    await until("document.fullscreenElement !== null", "the full screen");
    // The touch was the child's too: it pressed play.
    await until("window.vroomly.scene() === 'TaxiScene'", "the taxi level");
    await cdp.detach();
    await page.close();
    assert.deepEqual(problems, [], "errors on the console");
  });
});

describe("a day's play time", () => {
  test("is kept in the browser's storage: the last seconds end in the evening, and a reload opens on it", async () => {
    const page = await chromium.browser.newPage();
    const problems = [];
    page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
    page.on("pageerror", (e) => problems.push(String(e)));
    await page.setViewport({ width: 1024, height: 768, hasTouch: true, isLandscape: true });
    // Five seconds left today (the test page's clock starts at EPOCH), stored before the page's
    // first start only.
    await page.evaluateOnNewDocument((epoch) => {
      if (sessionStorage.getItem("vroomly.test.seeded")) return;
      sessionStorage.setItem("vroomly.test.seeded", "1");
      const d = new Date(epoch * 1000);
      const day = d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate();
      localStorage.setItem("vroomly.settings", JSON.stringify({ playTimeMinutes: 10, playTimeDay: day, playTimeUsed: 595 }));
    }, EPOCH);
    await page.goto(`${server.url}?test=1&seed=${SEED}&epoch=${EPOCH}`, { waitUntil: "load" });
    await waitStarted(page);
    const replay = new Replay(page);
    await replay.run(parseScript("wait-scene MenuScene 5\nwait-scene GoodnightScene 10\nwait 1\n"));
    const day = await page.evaluate(() => window.vroomly.events);
    const entered = (name) => day.find((e) => e.type === "scene" && e.name === name)?.t;
    assert.ok(entered("GoodnightScene") - entered("MenuScene") >= 4.5, "the menu played its last seconds");
    assert.ok(day.some((e) => e.type === "music" && e.action === "play" && e.file === "Goodnight/lullaby.mp3"));
    // The log's own scene lines aside, nothing about it reaches the services.
    const services = reports(day).filter((e) => e.type !== "scene");
    assert.ok(!services.some((e) => JSON.stringify(e).includes("oodnight")), "nothing about it is reported");
    const kept = JSON.parse(await page.evaluate(() => localStorage.getItem("vroomly.settings")));
    assert.ok(kept.playTimeUsed >= 600, JSON.stringify(kept));

    await page.reload({ waitUntil: "load" });
    await waitStarted(page);
    await replay.run(parseScript("wait-scene GoodnightScene 1\nwait 1\n"));
    const again = await page.evaluate(() => window.vroomly.events);
    assert.deepEqual(again.filter((e) => e.type === "scene").map((e) => e.name), ["GoodnightScene"]);
    await page.close();
    assert.deepEqual(problems, [], "errors on the console");
  });
});
