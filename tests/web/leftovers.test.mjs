// A test run killed from outside (a CI job cancelled, a terminal closed) leaves nothing running:
// the site's server and the browser end with the process that started them.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import path from "node:path";
import { repo } from "./browser.mjs";

// A process that has ended (or ended and waits for a parent to collect it).
function running(pid) {
  try {
    return readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /s, "")[0] !== "Z";
  } catch {
    return false;
  }
}

async function ended(pid, seconds = 20) {
  for (let waited = 0; running(pid) && waited < seconds * 1000; waited += 100) await new Promise((r) => setTimeout(r, 100));
  return !running(pid);
}

test("a runner killed with SIGKILL leaves neither the site's server nor the browser behind", async () => {
  const helpers = pathToFileURL(path.join(repo, "tests/web/browser.mjs")).href;
  const runner = spawn(process.execPath, ["--input-type=module", "-e", `
    const { serveSite, launchBrowser } = await import(${JSON.stringify(helpers)});
    const server = await serveSite();
    const browser = await launchBrowser();
    console.log(JSON.stringify({ server: server.pid, browser: browser.process().pid }));
    setInterval(() => {}, 1000);`], { stdio: ["ignore", "pipe", "inherit"] });
  let out = "";
  for await (const chunk of runner.stdout) {
    out += chunk;
    if (out.includes("\n")) break;
  }
  const pids = JSON.parse(out);
  assert.ok(running(pids.server) && running(pids.browser), out);
  runner.kill("SIGKILL");
  assert.ok(await ended(pids.server), `the server ${pids.server} ends with its runner`);
  assert.ok(await ended(pids.browser), `the browser ${pids.browser} ends with its runner`);
});
