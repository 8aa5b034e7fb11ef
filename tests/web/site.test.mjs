// The browser build played in headless Chromium (scripts/test web): the site served on
// 127.0.0.1, the page driven by touch as on a phone, the game's own trace read from the console.
import { test } from "node:test";
import assert from "node:assert/strict";
import { Game, launchBrowser, siteInBrowser, phone, shown } from "./browser.mjs";

const site = siteInBrowser();

const centre = () => [phone.width / 2, phone.height / 2];


// Two fingers land one after the other (`first`, then `second`, each [x, y, id]); the one at
// `moving` (0 or 1) swipes up 100 CSS pixels over four frames while the other is held; then both lift.
async function twoFingers(game, first, second, moving) {
  await game.touch("touchStart", [first]);
  await game.frames();
  await game.touch("touchStart", [first, second]);
  await game.frames();
  for (let i = 1; i <= 4; ++i) {
    await game.touch("touchMove", [first, second].map(([x, y, id], k) => [x, k === moving ? y - 25 * i : y, id]));
    await game.frames();
  }
  await game.touch("touchEnd", []);
}

test("the page draws the start screen", async () => {
  const game = await Game.open(site.browser, site.server.url + "?trace=console");
  try {
    await game.waitFor("start screen shown", shown("StartScreen"));
    await game.waitFor("a level built", (t) => t.kind === "level");
    await game.frames();
    await game.frames();
    assert.ok(await game.colours() > 32, "the screenshot has the picture's many colours, not one");
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// The solver's answer for a level, from the browser build itself (?solve prints one JSON line).
async function solve(level) {
  const game = await Game.open(site.browser, site.server.url + "?solve=" + encodeURIComponent(level));
  try {
    const line = await game.waitForLine("the solver's answer", /"solvable"/);
    const answer = JSON.parse(line);
    assert.equal(answer.solvable, true, line);
    return answer.path.split(" ");
  } finally {
    await game.close();
  }
}

// Up, down, right, left on the screen: CSS pixels grow downwards.
const swipes = { U: [0, -1], D: [0, 1], R: [1, 0], L: [-1, 0] };

test("touch plays level 1 to its victory, the claim builds level 2, and a reload keeps it", async () => {
  const path = await solve("content/levels/01.maze");
  const game = await Game.open(site.browser, site.server.url + "?trace=console");
  try {
    const first = await game.waitFor("level 1 built", (t) => t.kind === "level");
    await game.waitFor("start screen shown", shown("StartScreen"));
    const [x, y] = centre();
    let from = game.trace.length;
    await game.tap(x, y);
    await game.waitFor("the level started by the tap", (t) => t.kind === "hub" && t.name === "OnGameStart", { from });

    for (const [i, swipe] of path.entries()) {
      from = game.trace.length;
      const [dx, dy] = swipes[swipe];
      await game.drag(x, y, dx * 100, dy * 100);
      await game.waitFor(`the slide of swipe ${i + 1} (${swipe}) ending`,
        (t) => t.kind === "maze" && (t.name === "stop" || t.name === "stuck"), { from, seconds: 20 });
    }
    const end = await game.waitFor("the level's end", (t) => t.kind === "hub" && t.name === "OnGameEnd");
    assert.equal(end.victory, true, "the solver's swipes, sent as touch drags, win level 1");

    // The claim button sits at the bottom centre of the end screen: tap up from the bottom
    // until a tap lands on it (taps beside it do nothing).
    await game.waitFor("the end screen's reward", (t) => t.kind === "coins" && t.name === "reward");
    let claimed = false;
    for (let at = 0.95; at > 0.6 && !claimed; at -= 0.03) {
      from = game.trace.length;
      await game.tap(x, phone.height * at);
      await game.frames();
      claimed = game.named("coins", "collect", from).length > 0;
    }
    assert.ok(claimed, "a tap on the claim button collects the reward");
    const next = await game.waitFor("level 2 built", (t) => t.kind === "level" && t.name !== first.name,
      { from: game.trace.indexOf(first) + 1 });
    // The victory's forced save holds the next level; the reload must find it in IndexedDB.
    await game.waitFor("the save written", (t) => t.kind === "save", { from: game.trace.indexOf(end) });

    game.trace.length = 0;
    await game.page.reload({ waitUntil: "domcontentloaded" });
    const reloaded = await game.waitFor("the level built after the reload", (t) => t.kind === "level");
    assert.equal(reloaded.name, next.name, "the saved level survives the reload (IndexedDB)");
  } finally {
    await game.close();
  }
});

// The page's touches and mouse as the game gets them (the trace's input lines), and what the maze
// makes of two fingers: it follows the finger that went down first and leaves the other alone.
test("two fingers at once are two fingers, the mouse is finger 0, and the maze follows the first", async () => {
  const game = await Game.open(site.browser, site.server.url + "?trace=console");
  try {
    await game.waitFor("start screen shown", shown("StartScreen"));
    const [x, y] = centre();
    let from = game.trace.length;
    await game.page.mouse.click(x, y);
    await game.waitFor("the level started by a click", (t) => t.kind === "hub" && t.name === "OnGameStart", { from });
    const click = game.inputs(from);
    assert.deepEqual(click.slice(0, 1), ["down 0"], "the mouse is finger 0");
    assert.ok(click.includes("up 0"), click.join(", "));

    // The first finger (id 10) is held still while the second (id 11) swipes up.
    from = game.trace.length;
    await twoFingers(game, [x, y, 10], [x - 80, y + 100, 11], 1);
    await game.frames();
    await game.frames();
    const down = game.named("input", "down", from);
    assert.deepEqual(down.map((t) => t.finger), [1, 2], "each finger has its own number, from 1");
    const dpr = phone.deviceScaleFactor;
    assert.ok(Math.abs(down[1].x - (x - 80) * dpr) <= 2 && Math.abs(down[1].y - (phone.height - y - 100) * dpr) <= 2,
      `the second finger is where it touched, in pixels from the bottom left: ${JSON.stringify(down[1])}`);
    const seen = game.inputs(from);
    assert.deepEqual(seen.slice(0, 6), ["down 1", "down 2", "move 2", "move 2", "move 2", "move 2"], "only the second moved");
    assert.deepEqual(seen.slice(6).sort(), ["up 1", "up 2"]);
    assert.deepEqual(game.named("maze", "slide", from), [], "the second finger's swipe moves nothing while the first is down");

    // Now the second finger to land is held while the first swipes up: the maze slides.
    from = game.trace.length;
    await twoFingers(game, [x, y, 20], [x + 80, y + 100, 21], 0);
    const slide = await game.waitFor("the first finger's slide", (t) => t.kind === "maze" && t.name === "slide", { from });
    assert.equal(slide.dir, "+Z", "up the screen is +Z");
    assert.deepEqual(game.inputs(from).slice(0, 6), ["down 1", "down 2", "move 1", "move 1", "move 1", "move 1"],
      "the freed numbers are given again, and the held finger sends no moves");
  } finally {
    await game.close();
  }
});

// A touch the browser or the system takes away (touchcancel) is a cancel to the game, never an
// end. The maze acts on a swipe while the finger moves, not when it lifts, so what it had not
// acted on by the cancel stays undone. Both touches have the page's id 5: a cancel still noted
// for the first would turn the second's end into a cancel too.
test("a cancelled touch reaches the game as a cancel and slides nothing; the same id's swipe then ends and slides", async () => {
  const game = await Game.open(site.browser, site.server.url + "?trace=console");
  try {
    await game.waitFor("start screen shown", shown("StartScreen"));
    const [x, y] = centre();
    let from = game.trace.length;
    await game.tap(x, y);
    await game.waitFor("the level started by the tap", (t) => t.kind === "hub" && t.name === "OnGameStart", { from });
    from = game.trace.length;
    await game.touch("touchStart", [[x, y, 5]]);
    await game.frames();
    await game.touch("touchCancel", []);
    await game.frames();
    await game.frames();
    await game.frames();
    assert.deepEqual(game.inputs(from), ["down 1", "cancel 1"], "cancelled, not ended");
    assert.deepEqual(game.named("maze", "slide", from), [], "a cancelled touch slides nothing");

    from = game.trace.length;
    await game.drag(x, y, 0, -100, { id: 5 });
    await game.frames();
    const slide = await game.waitFor("the swipe's slide", (t) => t.kind === "maze" && t.name === "slide", { from });
    assert.equal(slide.dir, "+Z");
    assert.deepEqual(game.inputs(from), ["down 1", "move 1", "move 1", "move 1", "move 1", "up 1"],
      "the number is free again, and the new touch with the cancelled one's id ends as an end");
  } finally {
    await game.close();
  }
});

test("?lang=Japanese writes Japanese labels", async () => {
  const game = await Game.open(site.browser, site.server.url + "?lang=Japanese&trace=console");
  try {
    const language = await game.waitFor("the language chosen", (t) => t.kind === "text" && t.name === "Language");
    assert.equal(language.language, "Japanese");
    assert.equal(language.source, "option");
    const label = await game.waitFor("a Japanese label",
      (t) => t.kind === "text" && typeof t.text === "string" && /[\u3040-\u30ff\u4e00-\u9fff]/.test(t.text));
    assert.ok(label.name, "the label names its object");
  } finally {
    await game.close();
  }
});

// Headless in the page steps the game's fixed frames as fast as they run (about 12 ms of them an
// animation frame), so thirty levels take seconds instead of ten minutes of real time.
test("?autoplay=30 wins all thirty maze levels", { timeout: 900000 }, async () => {
  const game = await Game.open(site.browser, site.server.url + "?headless&autoplay=30&trace=console");
  try {
    for (let level = 1; level <= 30; ++level) {
      const line = await game.waitFor(`autoplay level ${level}`,
        (t) => t.kind === "autoplay" && t.level === level, { seconds: 120 });
      assert.equal(line.won, true, JSON.stringify(line));
    }
  } finally {
    await game.close();
  }
});

// The page explains itself instead of leaving a blank canvas.
async function problemText(game) {
  await game.page.waitForSelector("#problem:not([hidden])", { timeout: 60000 });
  return game.page.$eval("#problem", (e) => e.innerText);
}

test("the page explains a missing file, a bad option and a browser without WebGL 2", async (t) => {
  await t.test("a file that fails to load is named", async () => {
    const game = await Game.open(site.browser, site.server.url, {
      intercept: (request) => request.url().endsWith("/tunnix.data") &&
        (request.respond({ status: 404, contentType: "text/plain", body: "gone" }), true),
    });
    try {
      const text = await problemText(game);
      assert.match(text, /tunnix\.data/);
      assert.match(text, /404/);
    } finally {
      await game.close();
    }
  });

  // A bad option, and the options a headless page cannot serve: its one GL context is the canvas,
  // which headless runs leave alone. (A browser each: after a page whose run ended, this
  // puppeteer fails to open the next page of the same browser now and then.)
  for (const [query, named] of [["?lang=Klingon", /Klingon/],
    ["?headless&screenshot=3:shot.png", /--screenshot: a headless page draws nothing .*canvas/],
    ["?headless&render-stats", /--render-stats: a headless page draws nothing/]]) {
    await t.test(`${query} shows the command line's message`, async () => {
      const browser = await launchBrowser();
      try {
        const game = await Game.open(browser, site.server.url + query);
        const text = await problemText(game);
        assert.match(text, named);
        assert.match(text, /exit code 2/);
      } finally {
        await browser.close();
      }
    });
  }

  await t.test("no WebGL 2", async () => {
    const plain = await launchBrowser(["--disable-webgl", "--disable-3d-apis"]);
    try {
      const game = await Game.open(plain, site.server.url);
      const text = await problemText(game);
      assert.match(text, /WebGL 2/);
      assert.equal(await game.page.$eval("#canvas", (c) => c.hidden), true);
      await game.close();
    } finally {
      await plain.close();
    }
  });
});
