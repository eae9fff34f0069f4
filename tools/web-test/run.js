// The browser test: the built page in Debian's Chromium (headless, software WebGL),
// played through real pointer events as a player would, then the journeys of
// tests/journeys that a page can take. Screenshots of each step go to OUT_DIR.
//
//   node tools/web-test/run.js build/web build/web-test
//
// Exits 0 when every step passed; the last line says how many passed and failed.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const http = require("http");
const { start } = require("./serve.js");

const ROOT = path.resolve(__dirname, "..", "..");
const PAGE_DIR = process.argv[2] || path.join(ROOT, "build/web");
const OUT_DIR = process.argv[3] || path.join(ROOT, "build/web-test");
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
// Real seconds; a two-core machine drawing in software is slow, a player's is not.
const STEP_TIMEOUT = Number(process.env.WEB_TEST_TIMEOUT || 120);
const FIRST_FRAME_GOAL = 2.0;

let passed = 0;
let failed = 0;
function ok(what) { passed++; console.log(`ok: ${what}`); }
function fail(what) { failed++; console.log(`FAILED: ${what}`); }
function check(cond, what) { cond ? ok(what) : fail(what); return cond; }

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page's test calls (see engine/platform/web/web_app.h).
const locate = (page, name) => page.evaluate((n) =>
  JSON.parse(Module.ccall("kestrel_locate", "string", ["string"], [n])), name);
const records = (page) => page.evaluate(() =>
  JSON.parse(Module.ccall("kestrel_records", "string", [], [])));
const savesSettled = (page) => page.evaluate(() => Module.ccall("kestrel_saves_settled", "number", [], []) === 1);

async function waitFor(page, what, test, seconds = STEP_TIMEOUT) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    let value;
    try { value = await test(); } catch (e) { value = undefined; }
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`gave up waiting ${seconds} s for ${what}`);
    await sleep(100);
  }
}

const shown = (page, name) => waitFor(page, `${name} to show`, async () => {
  const t = await locate(page, name);
  return t.found && t.visible && t.interactable !== false ? t : null;
});
const gone = (page, name) => waitFor(page, `${name} to go`, async () => {
  const t = await locate(page, name);
  return !t.found || !t.visible;
});

// Where a UI element is on the page, in CSS pixels.
async function pagePoint(page, target) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top };
  });
  return { x: box.left + target.x, y: box.top + target.y };
}

async function shot(page, name, what) {
  const file = path.join(OUT_DIR, name);
  await page.screenshot({ path: file });
  console.log(`screenshot ${path.relative(ROOT, file)}: ${what}`);
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: false });
  page.on("console", (m) => {
    if (process.env.WEB_TEST_VERBOSE || m.type() === "error" || /\[(error|warning)\]|abort|exception/i.test(m.text())) console.log(`  page: ${m.text()}`);
  });
  page.on("pageerror", (e) => console.log(`  page error: ${e.message}`));
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await waitFor(page, "the first frame", () => page.evaluate(() =>
    typeof Module !== "undefined" && Module.calledRun && Module._kestrel_frame_count && Module._kestrel_frame_count() > 0), 60);
  return { page, firstFrame: (Date.now() - started) / 1000 };
}

// The longest looping sound playing, in seconds (0 for none): the page's OpenAL, as
// emscripten builds it over Web Audio, keeps its voices in the script's AL object.
const playingLoop = (page) => page.evaluate(() => {
  const AL_PLAYING = 0x1012;
  const ctx = typeof AL !== "undefined" && AL.currentCtx;
  if (!ctx || ctx.audioCtx.state !== "running") return 0;
  let longest = 0;
  for (const s of Object.values(ctx.sources)) {
    const clip = s.bufQueue && s.bufQueue[0] && s.bufQueue[0].audioBuf;
    if (s.state === AL_PLAYING && s.looping && clip) longest = Math.max(longest, clip.duration);
  }
  return longest;
});

// Plays a script of the headless script language in the page; throws on its first
// failed line.
async function playScript(page, text) {
  const out = await page.evaluate((t) => Module.ccall("kestrel_run_script", "string", ["string"], [t]), text);
  const lines = out.trim().split("\n").map((l) => { try { return JSON.parse(l); } catch (e) { return {}; } });
  const last = lines[lines.length - 1];
  if (!last.ok) throw new Error(last.error || "the script did not finish");
}

// The browser's side of tests/journeys/desktop_keys.ks: a page cannot close itself, so
// Esc with no popup open asks nothing about quitting, and Esc closes the popup on top
// as at a desk.
async function escapeKeys(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  page.on("pageerror", (e) => console.log(`  page error: ${e.message}`));
  try {
    await page.goto(`${base}?hold&seed=1`, { waitUntil: "load" });
    await waitFor(page, "the game to start", () => page.evaluate(() =>
      typeof Module !== "undefined" && Module.kestrelStarted === true), 60);
    await playScript(page, [
      "wait-until FakeLoading", "wait-gone FakeLoading",
      "key escape", "frames 30", "expect-gone PopupQuit", "expect-text LevelTitle \"Level 1\"",
      "tap fightButton", "wait-until PopupVictory 120", "wait-until moreGemButton", "tap moreGemButton",
      "wait-gone PopupVictory", "wait-gone PanelLoader", "expect-text LevelTitle \"Level 2\"",
      "key escape", "frames 30", "expect-gone PopupQuit",
      "tap buyBeastGemButton", "drag 0 2", "wait-until PopupUnlockUnit/MainObj/BtnClose",
      "key escape", "wait-gone PopupUnlockUnit 2", "frames 30", "expect-gone PopupQuit",
      "expect-text LevelTitle \"Level 2\"",
    ].join("\n"));
    ok("Esc with no popup open asks nothing about quitting: the page cannot close itself");
    ok("Esc closes the popup on top and opens nothing after it");
    await shot(page, "journey-desktop_keys-browser.png", "level 2 after Esc closed the new unit's popup: no quit question");
  } catch (e) {
    fail(`the Esc key in the browser: ${e.message}`);
  } finally {
    await context.close();
  }
}

// Level 1, a fight won through a tap, the reward collected, and after a reload the same
// level and gems.
async function playerJourney(browser, base) {
  const { page, firstFrame } = await openPage(browser, base);
  // A measurement, not a check: a busy CI machine says nothing about a player's.
  console.log(`first frame ${firstFrame.toFixed(2)} s after opening the page (goal: at most ${FIRST_FRAME_GOAL} s)`);

  // The loading cover, then level 1 under it.
  await shown(page, "FakeLoading");
  await gone(page, "FakeLoading");
  const title = await shown(page, "LevelTitle");
  check(title.text === "Level 1", `a new player starts on level 1 (title "${title.text}")`);
  const music = await playingLoop(page);
  check(music >= 15, `the music plays: a ${music.toFixed(1)} s loop`);
  const before = await records(page);
  await shot(page, "01-level1.png", "level 1 with the starter units and the Fight button");

  // Fight, tapped with a finger.
  const fight = await shown(page, "fightButton");
  const at = await pagePoint(page, fight);
  await page.touchscreen.tap(at.x, at.y);
  await waitFor(page, "the fight to start", async () => !(await locate(page, "fightButton")).visible, 10);
  ok("a tap on Fight starts the battle");
  await sleep(1500);
  await shot(page, "02-battle.png", "the battle under way after the tap on Fight");

  await shown(page, "PopupVictory");
  ok("the battle ends in the victory popup");
  const collect = await shown(page, "moreGemButton");
  await sleep(500);
  await shot(page, "03-victory.png", "the victory popup with its reward");
  // Collect, clicked with the mouse.
  const c = await pagePoint(page, collect);
  await page.mouse.click(c.x, c.y);
  await gone(page, "PopupVictory");
  await gone(page, "PanelLoader");
  const next = await shown(page, "LevelTitle");
  check(next.text === "Level 2", `collecting the reward leads to level 2 (title "${next.text}")`);
  const after = await records(page);
  const gems = after.UserData.Gem;
  check(gems > before.UserData.Gem, `the reward paid gems (${before.UserData.Gem} -> ${gems})`);
  await shot(page, "04-level2.png", "level 2 after the reward was collected");

  await waitFor(page, "the progress to be stored", () => savesSettled(page), 30);
  await page.reload({ waitUntil: "load" });
  await waitFor(page, "the first frame after the reload", () => page.evaluate(() =>
    typeof Module !== "undefined" && Module._kestrel_frame_count && Module._kestrel_frame_count() > 0), 60);
  await shown(page, "FakeLoading");
  await gone(page, "FakeLoading");
  const again = await shown(page, "LevelTitle");
  const kept = await records(page);
  check(again.text === "Level 2", `after a reload the player is still on level 2 (title "${again.text}")`);
  check(kept.UserData.Gem === gems, `after a reload the gems are kept (${kept.UserData.Gem}, was ${gems})`);
  check(kept.UserData.CurrentLevel === after.UserData.CurrentLevel,
        `after a reload the current level is kept (${kept.UserData.CurrentLevel})`);
  await shot(page, "05-reloaded.png", "the page reloaded: level 2 and the gems as they were");
  await page.close();
}

// A server of another origin for the body-limit checks, as a hostile or broken one
// would answer: /stream streams for ever without a length, /announced announces five
// gigabytes and streams, /exact sends 1000 bytes. It stops at its cap of what it sends.
const ENDLESS_CAP = 256 * 1024 * 1024;
function startBodyServer() {
  const server = http.createServer((req, res) => {
    const headers = { "Access-Control-Allow-Origin": "*", "Content-Type": "application/octet-stream" };
    const piece = Buffer.alloc(16 * 1024, 0x61);
    if (req.url === "/exact") {
      res.writeHead(200, { ...headers, "Content-Length": 1000 });
      res.end(piece.subarray(0, 1000));
      return;
    }
    if (req.url === "/announced") headers["Content-Length"] = String(5 * 1024 * 1024 * 1024);
    res.writeHead(200, headers);
    let sent = 0;
    const more = () => {
      while (sent < ENDLESS_CAP && !res.destroyed) {
        sent += piece.length;
        server.endlessBytesSent += piece.length;
        if (!res.write(piece)) return res.once("drain", more);
      }
      res.destroy();
    };
    more();
  });
  server.endlessBytesSent = 0;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// A body over its request's limit ends the transfer as a network error, and the page
// hangs up soon after the limit instead of reading what the server sends for ever.
async function bodyLimits(browser, base) {
  const server = await startBodyServer();
  const url = (p) => `http://127.0.0.1:${server.address().port}${p}`;
  const { page } = await openPage(browser, base);
  const cases = [
    { path: "/stream", limit: 100 * 1024, ok: false },
    { path: "/announced", limit: 100 * 1024, ok: false },
    { path: "/exact", limit: 1000, ok: true },
    { path: "/exact", limit: 999, ok: false },
    { path: "/stream", limit: 1024 * 1024, ok: false },
  ];
  try {
    for (const c of cases) {
      const what = `${c.path} with a limit of ${c.limit} bytes`;
      const before = server.endlessBytesSent;
      const n = await page.evaluate((u, limit) =>
        Module.ccall("kestrel_fetch_start", "number", ["string", "number"], [u, limit]), url(c.path), c.limit);
      const r = await waitFor(page, `the request for ${what}`, async () => {
        const j = JSON.parse(await page.evaluate((i) => Module.ccall("kestrel_fetch_result", "string", ["number"], [i]), n));
        return j.done ? j : null;
      }, 30);
      const sent = server.endlessBytesSent - before;
      if (c.ok) {
        check(r.ok && r.bytes === 1000, `${what}: the whole body arrives (${r.bytes} bytes${r.ok ? "" : ", " + r.error})`);
        continue;
      }
      check(r.networkError && !r.timedOut && r.bytes === 0 && r.error.includes(`longer than the limit of ${c.limit}`),
            `${what}: a network error at the limit ("${r.error}")`);
      check(sent < ENDLESS_CAP / 4, `${what}: the page hung up after ${(sent / 1024).toFixed(0)} KiB of the server's body`);
    }
  } finally {
    await page.close();
    server.close();
  }
}

// The journeys of tests/journeys, each on a fresh profile: a `restart` line reloads the
// page on the same stored data, the wall clock where `clock` moved it. A journey that
// needs what a page cannot give (a server answering while it plays, environment
// variables) is skipped and said so.
// Why a journey line cannot be given to a page.
const WHY_NOT = {
  "remote-config": "a server that answers while the script runs; the page plays a script in one call, " +
                   "and the browser answers none of its requests before the call returns",
  "same-frames-with-delays": "plays against a delayed server (see remote-config)",
  "env": "the page has no environment of its own to set",
  "desktop-only": "the page cannot close itself and offers no quitting (the Esc key steps " +
                  "before the journeys play the browser's side)",
};

function readJourney(file) {
  const lines = fs.readFileSync(file, "utf8").split("\n");
  const journey = { seed: "1", skip: null, parts: [] };
  const cuts = [];
  lines.forEach((line, i) => {
    const t = line.trim();
    if (t === "restart") cuts.push(i);
    const m = /^#:\s*(\S+)\s*(.*)$/.exec(t);
    if (!m) return;
    if (m[1] === "seed") journey.seed = m[2].trim();
    else if (!journey.skip) journey.skip = `its "#: ${m[1]}" line: ${WHY_NOT[m[1]] || "a line only the desktop runner reads"}`;
  });
  // Each part keeps the other parts' lines as blanks, so errors name the file's lines.
  const bounds = [-1, ...cuts, lines.length];
  for (let p = 0; p + 1 < bounds.length; p++)
    journey.parts.push(lines.map((l, i) => (i > bounds[p] && i < bounds[p + 1] ? l : "")).join("\n"));
  return journey;
}

async function playJourney(browser, base, file) {
  const name = path.basename(file, ".ks");
  const journey = readJourney(file);
  if (journey.skip) {
    console.log(`skipped: journey ${name}: ${journey.skip}`);
    return;
  }
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  page.on("pageerror", (e) => console.log(`  page error: ${e.message}`));
  let clock = 0;
  try {
    for (let p = 0; p < journey.parts.length; p++) {
      const url = `${base}?hold&seed=${encodeURIComponent(journey.seed)}${clock > 0 ? `&clock=${clock}` : ""}`;
      await page.goto(url, { waitUntil: "load" });
      await waitFor(page, "the game to start", () => page.evaluate(() =>
        typeof Module !== "undefined" && Module.kestrelStarted === true), 60);
      const out = await page.evaluate((text) =>
        Module.ccall("kestrel_run_script", "string", ["string"], [text]), journey.parts[p]);
      const lines = out.trim().split("\n").map((l) => { try { return JSON.parse(l); } catch (e) { return {}; } });
      for (const l of lines) if (l.cmd === "clock" && typeof l.offset === "number") clock = l.offset;
      const last = lines[lines.length - 1];
      if (!last.ok) throw new Error(last.error || "the script did not finish");
      if (p + 1 < journey.parts.length)
        await waitFor(page, "the progress to be stored", () => savesSettled(page), 30);
    }
    await shot(page, `journey-${name}.png`, `the last frame of the journey ${name}`);
    ok(`journey ${name} (${journey.parts.length} part${journey.parts.length > 1 ? "s" : ""})`);
  } catch (e) {
    fail(`journey ${name}: ${e.message}`);
  } finally {
    await context.close();
  }
}

async function main() {
  fs.mkdirSync(OUT_DIR, { recursive: true });
  for (const f of fs.readdirSync(OUT_DIR)) if (f.endsWith(".png")) fs.unlinkSync(path.join(OUT_DIR, f));
  const server = await start(PAGE_DIR, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kestrel-web-test-"));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--disable-dev-shm-usage"],
  });
  try {
    try {
      await playerJourney(browser, base);
    } catch (e) {
      fail(`the player journey: ${e.message}`);
    }
    await escapeKeys(browser, base);
    try {
      await bodyLimits(browser, base);
    } catch (e) {
      fail(`the body limits: ${e.message}`);
    }
    const dir = path.join(ROOT, "tests/journeys");
    const only = process.env.WEB_TEST_JOURNEYS;  // names, comma-separated; unset for all, "" for none
    for (const f of fs.readdirSync(dir).filter((f) => f.endsWith(".ks")).sort()) {
      if (only !== undefined && !only.split(",").includes(path.basename(f, ".ks"))) continue;
      await playJourney(browser, base, path.join(dir, f));
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main();
