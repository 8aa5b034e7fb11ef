// The page's own manners (engine/platform/BrowserPage): the pause when the page is hidden, and the
// data folder in IndexedDB when the browser has none or refuses to store more.
import { test } from "node:test";
import assert from "node:assert/strict";
import { Game, siteInBrowser, phone, shown } from "./browser.mjs";

const site = siteInBrowser();

// A page with `prepare` run before any of its scripts.
const openPage = (query, prepare, options = {}) =>
  Game.open(site.browser, site.server.url + "index.html" + query, { prepare, ...options });

const started = shown("StartScreen");
const storage = (t) => t.kind === "save" && t.name === "storage";
const seconds = (s) => new Promise((r) => setTimeout(r, s * 1000));

// The page tells the game it is hidden or seen as a browser does when the tab changes.
function setHidden(game, hidden) {
  return game.page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("a hidden page pauses at once, saves into IndexedDB and stands still until it is seen again", async () => {
  const game = await openPage("?trace=console");
  try {
    await game.waitFor("the start screen", started);
    await game.tap(phone.width / 2, phone.height / 2);
    await game.waitFor("the game's start", (t) => t.kind === "hub" && t.name === "OnGameStart");
    const from = game.trace.length;
    await setHidden(game, true);
    const pause = await game.waitFor("the pause", (t) => t.kind === "app" && t.name === "pause", { from });
    assert.equal(pause.reason, "minimised");
    const save = await game.waitFor("the save", (t) => t.kind === "save" && t.name === "Save.s", { from });
    assert.equal(save.forced, true);
    assert.equal(save.frame, pause.frame, "the save is written in the moment of the pause");
    assert.equal((await game.waitFor("the write-back", storage, { from })).stored, true);
    // Animation frames still come (the page only says it is hidden), but no game frame runs.
    await seconds(1);
    await game.frames();
    const hidden = game.trace.slice(game.trace.indexOf(pause));
    assert.ok(hidden.every((t) => t.frame === pause.frame), "no frame ran while the page was hidden");
    await setHidden(game, false);
    await game.waitFor("the resume", (t) => t.kind === "app" && t.name === "resume", { from });
    await game.waitFor("a frame after the resume", (t) => t.frame > pause.frame, { from, seconds: 20 });
  } finally {
    await game.close();
  }
});

test("without IndexedDB the game plays on and says so once, on the page and in the trace", async () => {
  const game = await openPage("?trace=console&autoplay=1", () => {
    Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true });
  });
  try {
    const refused = await game.waitFor("the storage's refusal", storage);
    assert.equal(refused.stored, false);
    assert.match(refused.error, /indexedDB/i);
    const notice = await game.page.waitForFunction(() => {
      const n = document.getElementById("notice");
      return n && !n.hidden && n.textContent;
    });
    assert.match(await notice.jsonValue(), /progress lasts until you close it/);
    await game.page.waitForFunction(() => window.tunnixExitCode !== undefined, { timeout: 120000 });
    assert.equal(await game.page.evaluate(() => window.tunnixExitCode), 0, "the level is played and won");
    assert.ok(game.named("save", "Save.s").length > 0, "the game still saves (into memory)");
    assert.equal(game.trace.filter(storage).length, 1, "said once");
  } finally {
    await game.close();
  }
});

test("a full quota fails the write-back with a trace line, and the game goes on", async () => {
  const game = await openPage("?trace=console&autoplay=2&headless", () => {
    // Past the first read, every write is over the quota.
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      if (window.tunnixQuotaFull) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      return put.apply(this, arguments);
    };
    window.tunnixQuotaFull = true;
  });
  try {
    const failed = await game.waitFor("a refused write-back", storage);
    assert.equal(failed.stored, false);
    assert.match(failed.error, /QuotaExceededError/);
    await game.page.waitForFunction(() => window.tunnixExitCode !== undefined, { timeout: 120000 });
    assert.equal(await game.page.evaluate(() => window.tunnixExitCode), 0);
    const levels = game.named("level").map((t) => t.level);
    assert.deepEqual(levels.slice(0, 3), [1, 2, 3], "the progress is kept while the page is open");
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// A display's safe area as the browser reports it to the page (env(safe-area-inset-*)), in CSS pixels.
const safeArea = (top, bottom, left, right) => ["Emulation.setSafeAreaInsetsOverride", { insets: { top, bottom, left, right } }];
const insets = (t) => [t.top, t.bottom, t.left, t.right];
const framing = (t) => t.kind === "camera" && t.name === "framed";

test("the display's safe area reaches the game in its pixels, at the start and when it changes", async (t) => {
  await t.test("a notched phone, then turned: the game's insets follow", async () => {
    const game = await openPage("?trace=console", null, { commands: [safeArea(47, 34, 0, 0)] });
    try {
      const first = await game.waitFor("the page's safe area", (l) => l.kind === "app" && l.name === "safeArea");
      const ratio = phone.deviceScaleFactor;
      assert.deepEqual(insets(first), [47 * ratio, 34 * ratio, 0, 0], "CSS pixels times the pixel ratio");
      const framed = await game.waitFor("the level framed", framing);
      const height = phone.height * ratio;
      assert.ok(framed.safe[1] >= first.bottom / height && framed.safe[3] <= 1 - first.top / height,
        `the maze is framed clear of both insets: ${JSON.stringify(framed.safe)}`);
      await game.waitFor("the start screen", started);
      const from = game.trace.length;
      await game.client.send(...safeArea(0, 21, 44, 44));
      const turned = await game.waitFor("the new safe area", (l) => l.kind === "app" && l.name === "safeArea", { from });
      assert.deepEqual(insets(turned), [0, 21 * ratio, 44 * ratio, 44 * ratio]);
    } finally {
      await game.close();
    }
  });

  await t.test("a phone taller than the picture: its bars hold the notch", async () => {
    const tall = { ...phone, height: 740 };  // the picture is 360x640, with a bar of 50 above and below
    const game = await openPage("?trace=console", null, { viewport: tall, commands: [safeArea(47, 60, 0, 0)] });
    try {
      const line = await game.waitFor("the page's safe area", (l) => l.kind === "app" && l.name === "safeArea");
      assert.deepEqual(insets(line), [0, 10 * phone.deviceScaleFactor, 0, 0], "the bottom inset reaches 10 past its bar");
    } finally {
      await game.close();
    }
  });

  await t.test("?safe-area is taken instead of the page's", async () => {
    const framedWith = async (commands) => {
      const game = await openPage("?trace=console&safe-area=10,20,0,0", null, { commands });
      try {
        const framed = await game.waitFor("the level framed", framing);
        assert.deepEqual(game.named("app", "safeArea"), []);
        assert.equal(await game.page.evaluate(() => window.Module.tunnixSafeAreaVersion), undefined, "the page measures nothing");
        return framed.safe;
      } finally {
        await game.close();
      }
    };
    assert.deepEqual(await framedWith([safeArea(100, 80, 0, 0)]), await framedWith([]), "the display's insets change nothing");
  });
});
