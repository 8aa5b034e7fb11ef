// The site as a web app: the manifest a browser installs it from, the copy its service worker
// keeps so the game starts and plays with no server, and a new version of the site replacing
// that copy. Each test serves a copy of its own (its own origin, its own worker).
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { Game, launchBrowser, phone, repo, serveSite, site, shown } from "./browser.mjs";

// A copy of the site in a folder of its own, served; `end()` stops the server and removes it.
async function siteCopy() {
  const root = mkdtempSync(path.join(tmpdir(), "tunnix-site-"));
  cpSync(site, root, { recursive: true });
  const server = await serveSite(root);
  return { root, server, end: () => { server.stop(); rmSync(root, { recursive: true, force: true }); } };
}

// Runs `body(copy, browser)` on a site copy of its own with a browser of its own, and ends both.
async function inSiteCopy(body) {
  const copy = await siteCopy();
  const browser = await launchBrowser();
  try {
    await body(copy, browser);
  } finally {
    await browser.close();
    copy.end();
  }
}

// The cache the worker of the folder `root` fills.
const cacheName = (root) => readFileSync(path.join(root, "sw.js"), "utf8").match(/const CACHE = "([^"]+)"/)[1];

// Writes the worker again for the files it lists, as the build does after a change.
function rewriteWorker(root) {
  const files = [...readFileSync(path.join(root, "sw.js"), "utf8").matchAll(/^ {2}"([^"]+)",$/gm)]
    .map((m) => m[1]).filter((f) => f !== "./");
  execFileSync("cmake", [`-DSITE=${root}`, `-DTEMPLATE=${path.join(repo, "web/sw.js.in")}`, `-DFILES=${files.join(";")}`,
    "-P", path.join(repo, "cmake/WebServiceWorker.cmake")]);
}

// The page once its service worker is active and controls it (the first load installs it).
async function controlled(game) {
  await game.page.waitForFunction(() => navigator.serviceWorker.controller?.state === "activated", { timeout: 60000 });
}

const caches = (game) => game.page.evaluate(() => caches.keys());
const started = shown("StartScreen");

test("the manifest installs the game: name, start page, standalone display, theme and icons as large as they say", () => inSiteCopy(async (copy, browser) => {
  const game = await Game.open(browser, copy.server.url, { sameProfile: true });
  await controlled(game);
  const { errors, data } = await game.client.send("Page.getAppManifest");
  assert.deepEqual(errors, [], "the browser reads the manifest without a complaint");
  const manifest = JSON.parse(data);
  assert.equal(manifest.name, "tunnix");
  assert.ok(manifest.short_name);
  assert.equal(new URL(manifest.start_url, copy.server.url).href, copy.server.url);
  assert.equal(manifest.display, "standalone");
  const theme = await game.page.$eval('meta[name="theme-color"]', (m) => m.content);
  assert.equal(manifest.theme_color, theme, "the manifest's theme colour is the page's");
  const sizes = await game.page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
    const image = new Image();
    image.src = icon.src;
    await image.decode();
    return `${icon.sizes} ${image.naturalWidth}x${image.naturalHeight}`;
  })), manifest.icons);
  for (const s of sizes) assert.equal(s.split(" ")[0], s.split(" ")[1], `an icon is the size it claims: ${s}`);
  assert.ok(sizes.some((s) => s.startsWith("192x192")) && sizes.some((s) => s.startsWith("512x512")), sizes.join(", "));
  const { installabilityErrors } = await game.client.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, [], "the browser would install it");
  await game.close();
}));

test("after the first load the game starts and plays with no server and the browser offline", () => inSiteCopy(async (copy, browser) => {
  const game = await Game.open(browser, copy.server.url + "?trace=console", { sameProfile: true });
  await game.waitFor("the start screen", started);
  await controlled(game);
  copy.server.stop();
  await game.page.setOfflineMode(true);
  assert.equal(await game.page.evaluate(() => fetch("not-in-the-site").then(() => "answered", () => "failed")), "failed",
    "nothing outside the worker's copy answers");

  game.trace.length = 0;
  await game.page.reload({ waitUntil: "domcontentloaded" });
  await game.waitFor("the start screen after the reload", started);
  await game.frames();
  await game.frames();
  assert.ok(await game.colours() > 32, "the start screen is drawn");
  const from = game.trace.length;
  await game.tap(phone.width / 2, phone.height / 2);
  await game.waitFor("level 1 started by a tap", (t) => t.kind === "hub" && t.name === "OnGameStart", { from });
  assert.equal(game.named("level")[0]?.level, 1);
  assert.deepEqual(game.errors, []);
  await game.close();
}));

test("a new version of the site replaces the offline copy, and the old cache goes", () => inSiteCopy(async (copy, browser) => {
  const first = cacheName(copy.root);
  rewriteWorker(copy.root);
  assert.equal(cacheName(copy.root), first, "the same files give the same cache name");

  const game = await Game.open(browser, copy.server.url + "?trace=console", { sameProfile: true });
  await game.waitFor("the start screen", started);
  await controlled(game);
  assert.deepEqual(await caches(game), [first]);

  // The next version: a changed page, and the worker written for it.
  const page = path.join(copy.root, "index.html");
  writeFileSync(page, readFileSync(page, "utf8").replace("<title>", '<meta name="tunnix-version" content="2">\n<title>'));
  rewriteWorker(copy.root);
  const second = cacheName(copy.root);
  assert.notEqual(second, first, "a changed file changes the cache name");

  await game.page.reload({ waitUntil: "domcontentloaded" });  // the browser looks for a new worker
  await game.page.waitForFunction((name) => caches.keys().then((k) => k.length === 1 && k[0] === name),
    { timeout: 60000, polling: 200 }, second);

  // What the worker now hands out, with the server gone, is the new version.
  copy.server.stop();
  await game.page.setOfflineMode(true);
  game.trace.length = 0;
  await game.page.reload({ waitUntil: "domcontentloaded" });
  await game.waitFor("the start screen of the new version", started);
  assert.equal(await game.page.$eval('meta[name="tunnix-version"]', (m) => m.content), "2");
  await game.close();
}));
