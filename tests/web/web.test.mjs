// The web page in Debian's Chromium, headless, played by touch: it starts into the menu at
// every playthrough size looking like the desktop player, every bundled demo reaches the
// scenes and reports the headless runner reaches, several fingers, a cancelled touch, a hidden
// page and a reload work, and nothing reaches the console as an error.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import {
  REPORTS, Replay, comparePictures, openPage, parseScript, repo, runNative, startBrowser, startServer,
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
    // The first touch lets the sound out (headless Chromium may have let it already) and asks
    // for the full screen.
    const touch = await page.touchscreen.touchStart(300, 120);
    await touch.end();
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 5000 });
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await closeClean(opened);
  });
});
