// What the browser tests and the figures script share: the site served on 127.0.0.1, Debian's
// Chromium driven headless by puppeteer-core, and the game's trace read from the console
// (?trace=console writes each trace line with console.log).
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { before, after } from "node:test";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "../..");
export const site = process.env.TUNNIX_SITE || path.join(repo, "build/web/site");

// The browser: $CHROMIUM, else chromium on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, "chromium");
    if (dir && existsSync(candidate)) return candidate;
  }
  throw new Error("no chromium on PATH (scripts/web installs Debian's; or set CHROMIUM)");
}

// Serves the site (or another folder) on a free loopback port; resolves to { url, pid, stop }.
// The server ends with this process, also when it is killed.
export function serveSite(root = site) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3",
      [path.join(repo, "tools/web/serve.py"), "--root", root, "--port", "0", "--quiet", "--exit-with-parent"],
      { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error("the site's server ended with code " + code)));
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/serving (http:\/\/\S+)/);
      if (m) resolve({ url: m[1], pid: server.pid, stop: () => server.kill() });
    });
  });
}

// Headless Chromium on SwiftShader through ANGLE (this Chromium has no other software GL), with
// the network features that would reach outside the machine turned off, in a profile of its own.
export async function launchBrowser(extraArgs = []) {
  const profile = mkdtempSync(path.join(tmpdir(), "tunnix-chromium-"));
  const args = [
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--disable-features=Translate,MediaRouter",
    "--autoplay-policy=no-user-gesture-required",
    ...extraArgs,
  ];
  // Chromium refuses to start as root with its sandbox; a user's run keeps it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  // Over a pipe rather than a socket: the browser ends when this process does, however it ends.
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, userDataDir: profile, args, pipe: true,
    dumpio: Boolean(process.env.TUNNIX_CHROMIUM_LOG),
    protocolTimeout: 600000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// For a test file: the site served and one browser launched before its tests, both ended after
// them. The returned object holds `server` and `browser` once the tests run.
export function siteInBrowser(root = site) {
  const shared = {};
  before(async () => {
    shared.server = await serveSite(root);
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.stop();
  });
  return shared;
}

// A phone-shaped touch screen.
// Matches the trace line of the screen `name` being shown.
export const shown = (name) => (t) => t.kind === "screen" && t.name === name && t.shown === true;

export const phone = { width: 360, height: 640, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// The game in a page: its console lines, the trace lines among them, and waits on both.
export class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.trace = [];
    this.waiters = [];
    this.errors = [];
    page.on("console", (message) => this.take(message.text()));
    page.on("pageerror", (error) => this.errors.push(String(error)));
  }

  // A page at `url`, in a profile of its own (a fresh context: no storage, no service worker)
  // unless `sameProfile` (the browser's own, which keeps them and can install the site);
  // `prepare` runs in it before any of the page's scripts, `intercept(request)` answers the
  // requests it takes (returning true); `commands` are [method, params] pairs of the DevTools
  // protocol sent before the page loads (an emulated display's safe area, say).
  static async open(browser, url, { viewport = phone, intercept, prepare, sameProfile = false, commands = [] } = {}) {
    const context = sameProfile ? browser.defaultBrowserContext() : await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    if (prepare) await page.evaluateOnNewDocument(prepare);
    if (intercept) {
      await page.setRequestInterception(true);
      page.on("request", (request) => intercept(request) || request.continue());
    }
    const game = new Game(page);
    game.context = context;
    game.client = await page.createCDPSession();
    for (const [method, params] of commands) await game.client.send(method, params);
    await page.goto(url, { waitUntil: "domcontentloaded" });
    return game;
  }

  take(text) {
    this.lines.push(text);
    if (text.startsWith("{")) {
      try {
        this.trace.push(JSON.parse(text));
      } catch {
        // a console line that only looks like JSON
      }
    }
    for (const w of [...this.waiters]) w();
  }

  // The trace lines of a kind (and name), from index `from` on.
  named(kind, name, from = 0) {
    return this.trace.slice(from).filter((t) => t.kind === kind && (name === undefined || t.name === name));
  }

  // The touch and mouse input the game got from index `from` on, as "verb finger" ("down 1").
  inputs(from = 0) {
    return this.named("input", undefined, from).map((t) => `${t.name} ${t.finger}`);
  }

  // Resolves with the first trace line from index `from` on that matches; fails naming `what`
  // and the last lines seen when none comes within `seconds`.
  waitFor(what, match, { from = 0, seconds = 60 } = {}) {
    return this.waitUntil(what, () => this.trace.slice(from).find(match), seconds);
  }

  // Resolves with the first console line that matches `regex`.
  waitForLine(what, regex, { seconds = 60 } = {}) {
    return this.waitUntil(what, () => this.lines.find((l) => regex.test(l)), seconds);
  }

  // Resolves with what `find` returns once it returns something, checked at each console line.
  waitUntil(what, find, seconds) {
    return new Promise((resolve, reject) => {
      const check = () => {
        const hit = find();
        if (!hit) return;
        clearTimeout(timer);
        this.waiters = this.waiters.filter((w) => w !== check);
        resolve(hit);
      };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== check);
        reject(new Error(`no ${what} within ${seconds} s; last console lines:\n` + this.lines.slice(-15).join("\n") +
          (this.errors.length ? "\npage errors:\n" + this.errors.join("\n") : "")));
      }, seconds * 1000);
      this.waiters.push(check);
      check();
    });
  }

  // Two animation frames: whatever was sent before is seen by the game's next frame.
  frames() {
    return this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  }

  // The touch points down after this event, [x, y] or [x, y, id] (the id is the point's place by default).
  async touch(type, points) {
    await this.client.send("Input.dispatchTouchEvent",
      { type, touchPoints: points.map(([x, y, id], i) => ({ x, y, id: id ?? i })) });
  }

  async tap(x, y) {
    await this.touch("touchStart", [[x, y]]);
    await this.frames();
    await this.touch("touchEnd", []);
    await this.frames();
  }

  // A finger (the page's touch `id`) dragged from (x, y) by (dx, dy) CSS pixels over a few
  // frames, as a swipe.
  async drag(x, y, dx, dy, { steps = 4, id } = {}) {
    await this.touch("touchStart", [[x, y, id]]);
    await this.frames();
    for (let i = 1; i <= steps; ++i) {
      await this.touch("touchMove", [[x + (dx * i) / steps, y + (dy * i) / steps, id]]);
      await this.frames();
    }
    await this.touch("touchEnd", []);
    await this.frames();
  }

  async close() {
    if (this.context === this.page.browser().defaultBrowserContext()) await this.page.close();
    else await this.context.close();
  }

  // The number of colours in a screenshot of the page: a page that failed to draw has one (or
  // two, with a bar), the game's picture many.
  async colours() {
    const png = await this.page.screenshot({ encoding: "base64" });
    return this.page.evaluate(async (data) => {
      const image = new Image();
      image.src = "data:image/png;base64," + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext("2d");
      g.drawImage(image, 0, 0);
      const pixels = g.getImageData(0, 0, image.width, image.height).data;
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      return seen.size;
    }, png);
  }
}
