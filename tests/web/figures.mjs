// The browser build's figures, measured in one run and printed side by side (not a test: speed
// and size are reported, never asserted):
//   node tests/web/figures.mjs
// sizes of tunnix.wasm (raw, gzip -9) and tunnix.data; the first frame after navigation; the p95
// of the `render` trace's frame times on level 30 (played by autoplay) and on the Demo Board; the
// tab's memory (the renderer process's resident set, and the wasm heap).
import { readFileSync, readdirSync } from "node:fs";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { Game, launchBrowser, serveSite, site } from "./browser.mjs";

const seconds = Number(process.env.FIGURE_SECONDS || 20);
const mb = (n) => (n / 1048576).toFixed(2) + " MB";

function sizes() {
  const wasm = readFileSync(path.join(site, "tunnix.wasm"));
  const data = readFileSync(path.join(site, "tunnix.data"));
  return { wasm: wasm.length, wasmGzip: gzipSync(wasm, { level: 9 }).length, data: data.length,
    dataGzip: gzipSync(data, { level: 9 }).length };
}

// Resident memory of the browser's renderer processes (one tab open: the game's).
function rendererRssKb(browserPid) {
  let total = 0;
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      const status = readFileSync(`/proc/${pid}/status`, "utf8");
      const parent = Number(status.match(/PPid:\s+(\d+)/)[1]);
      if (!cmd.includes("--type=renderer") || cmd.includes("--extension-process")) continue;
      if (!isDescendant(parent, browserPid)) continue;
      total += Number(status.match(/VmRSS:\s+(\d+)/)[1]);
    } catch {
      // a process that ended meanwhile
    }
  }
  return total;
}

function isDescendant(pid, ancestor) {
  for (let p = pid, hops = 0; p > 1 && hops < 10; ++hops) {
    if (p === ancestor) return true;
    p = Number(readFileSync(`/proc/${p}/status`, "utf8").match(/PPid:\s+(\d+)/)[1]);
  }
  return false;
}

function p95(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))];
}

// Frame times from the `render` lines of `seconds` of play.
async function frameTimes(browser, server, query, start) {
  const game = await Game.open(browser, server.url + query);
  try {
    await game.waitFor("the level built", (t) => t.kind === "level");
    if (start) await start(game);
    const from = game.trace.length;
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const ms = game.named("render", undefined, from).map((t) => t.ms).filter((v) => typeof v === "number");
    const heap = await game.page.evaluate(() => window.Module && Module.HEAP8 ? Module.HEAP8.length : 0);
    return { ms, heap, rssKb: rendererRssKb(browser.process().pid) };
  } finally {
    await game.close();
  }
}

const server = await serveSite();
const browser = await launchBrowser();
try {
  const s = sizes();
  console.log(`tunnix.wasm   ${mb(s.wasm)} raw, ${mb(s.wasmGzip)} gzip -9`);
  console.log(`tunnix.data   ${mb(s.data)} raw, ${mb(s.dataGzip)} gzip -9`);

  const firsts = [];
  for (let i = 0; i < 3; ++i) {
    const game = await Game.open(browser, server.url + "?trace=console");
    await game.page.waitForFunction(() => window.tunnixFirstFrame, { timeout: 60000, polling: 50 });
    firsts.push(await game.page.evaluate(() => window.tunnixFirstFrame));
    await game.close();
  }
  console.log(`first frame   ${firsts.map((t) => t.toFixed(0) + " ms").join(", ")} after navigation (3 loads)`);

  const level30 = await frameTimes(browser, server, "?level=levels/30.maze&autoplay=1&render-stats&trace=console");
  const board = await frameTimes(browser, server, "?level=prefabs/DemoBoard.json&render-stats&trace=console",
    async (game) => game.tap(180, 320));
  for (const [name, r] of [["level 30", level30], ["DemoBoard", board]]) {
    console.log(`${name.padEnd(13)} p95 ${r.ms.length ? p95(r.ms).toFixed(2) : "-"} ms a frame over ${r.ms.length} ` +
      `render lines (max ${r.ms.length ? Math.max(...r.ms).toFixed(2) : "-"}); tab ${(r.rssKb / 1024).toFixed(0)} MB ` +
      `resident, wasm heap ${mb(r.heap)}`);
  }
} finally {
  await browser.close();
  server.stop();
}
