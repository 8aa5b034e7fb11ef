// The browser build's figures, measured in one run and printed side by side (not a test: speed
// and size are reported, never asserted):
//   node tests/web/figures.mjs
// sizes of tunnix.wasm (raw, gzip -9) and tunnix.data; the first frame after navigation; the p95
// of the `render` trace's frame times on level 30 (played by autoplay) and on the Demo Board; the
// tab's memory (its renderer process's Pss and Rss, the GPU process's apart, the wasm heap and the
// JS heap).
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

// The browser's child processes of one type ("renderer", "gpu-process"): their pid and their
// proportional (Pss) and resident (Rss) set sizes in kB. Pss shares each page of memory among the
// processes that map it, so the renderers' and the GPU process's Pss add up fairly; the private
// part is what the process alone holds.
function processes(browserPid, type) {
  const found = [];
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      // (Not the browser's own pages: its extensions and its top-level interface.)
      if (!cmd.includes(`--type=${type}`) || /--extension-process|--top-chrome-webui/.test(cmd)) continue;
      const parent = Number(readFileSync(`/proc/${pid}/status`, "utf8").match(/PPid:\s+(\d+)/)[1]);
      if (!isDescendant(parent, browserPid)) continue;
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      const kb = (field) => Number(rollup.match(new RegExp(`^${field}:\\s+(\\d+)`, "m"))[1]);
      found.push({ pid: Number(pid), pssKb: kb("Pss"), rssKb: kb("Rss"),
        privateKb: kb("Private_Clean") + kb("Private_Dirty") });
    } catch {
      // a process that ended meanwhile
    }
  }
  return found;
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
  const browserPid = browser.process().pid;
  const earlier = new Set(processes(browserPid, "renderer").map((p) => p.pid));
  const game = await Game.open(browser, server.url + query);
  try {
    await game.waitFor("the level built", (t) => t.kind === "level");
    if (start) await start(game);
    const from = game.trace.length;
    // The page's own frame intervals too: the `render` lines give each second's mean draw time,
    // the animation frames' timestamps every frame's length.
    await game.page.evaluate(() => {
      window.tunnixFrameStamps = [];
      const stamp = (t) => { window.tunnixFrameStamps.push(t); requestAnimationFrame(stamp); };
      requestAnimationFrame(stamp);
    });
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const ms = game.named("render", undefined, from).map((t) => t.ms).filter((v) => typeof v === "number");
    const stamps = await game.page.evaluate(() => window.tunnixFrameStamps);
    const intervals = stamps.slice(1).map((t, i) => t - stamps[i]);
    const heap = await game.page.evaluate(() => window.Module && Module.HEAP8 ? Module.HEAP8.length : 0);
    // (Runtime.getHeapUsage: page.metrics() leaves this puppeteer unable to open another page.)
    const js = await game.client.send("Runtime.getHeapUsage");
    // The page's own renderer is the one that came with it (the largest, should Chromium have
    // started a spare one meanwhile).
    const renderers = processes(browserPid, "renderer").filter((p) => !earlier.has(p.pid))
      .sort((a, b) => b.pssKb - a.pssKb);
    return { ms, intervals, heap, jsUsed: js.usedSize, jsTotal: js.totalSize, tab: renderers[0],
      others: renderers.slice(1), gpu: processes(browserPid, "gpu-process") };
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
    const kbMb = (kb) => (kb / 1024).toFixed(1) + " MB";
    const sum = (list, field) => list.reduce((total, p) => total + p[field], 0);
    console.log(`${name.padEnd(13)} p95 ${r.ms.length ? p95(r.ms).toFixed(2) : "-"} ms drawing a frame over ${r.ms.length} ` +
      `render lines (max ${r.ms.length ? Math.max(...r.ms).toFixed(2) : "-"}); frame interval p95 ` +
      `${r.intervals.length ? p95(r.intervals).toFixed(2) : "-"} ms over ${r.intervals.length} frames ` +
      `(max ${r.intervals.length ? Math.max(...r.intervals).toFixed(2) : "-"})`);
    console.log(`${"".padEnd(13)} tab's renderer ${r.tab ? `${kbMb(r.tab.pssKb)} Pss, ${kbMb(r.tab.rssKb)} Rss, ` +
      `${kbMb(r.tab.privateKb)} its own` : "-"}` +
      (r.others.length ? ` (${r.others.length} other new renderer(s): ${kbMb(sum(r.others, "pssKb"))} Pss)` : "") +
      `; GPU process ${kbMb(sum(r.gpu, "pssKb"))} Pss, ${kbMb(sum(r.gpu, "rssKb"))} Rss; wasm heap ${mb(r.heap)}; ` +
      `JS heap ${mb(r.jsUsed)} used of ${mb(r.jsTotal)}`);
  }
} finally {
  await browser.close();
  server.stop();
}
