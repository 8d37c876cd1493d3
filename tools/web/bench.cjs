// The browser figures: download size, start to the first frame, main-thread time per frame on the
// main menu and the tidying screen (Chromium's own task time through the DevTools protocol, beside
// the game's share of it), and the WebAssembly heap: on those screens, and at its peak over a
// monkey run through every screen. Each screen figure is taken at 16:9 (1280x720) and on a 20:9
// phone at its device pixel ratio (915x412 at 2.625: 2401x1081 pixels drawn). Prints one JSON object.
//
// node bench.cjs BUILD_DIR   (env: SCRUB_WEB_NODE_MODULES, CHROMIUM; SCRUB_BENCH_MONKEY=steps, 0 skips)
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const buildDir = path.resolve(process.argv[2] || 'build-web');
const { chromium } = require(path.join(process.env.SCRUB_WEB_NODE_MODULES, 'playwright-core'));
const SHAPES = [
  { name: '16:9', viewport: { width: 1280, height: 720 }, ratio: 1 },
  { name: '20:9 at ratio 2.625', viewport: { width: 915, height: 412 }, ratio: 2.625 },
];
const MONKEY = Number(process.env.SCRUB_BENCH_MONKEY ?? 600);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function serve(dir) {
  const server = spawn('python3', [path.join(__dirname, 'serve.py'), dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.on('error', reject);
    server.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ server, url: m[0] });
    });
  });
}

async function waitFor(what, test, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}

const stats = (page) => page.evaluate(() => Object.assign({ heap: Module.HEAP8.length }, Module.scrubStats));
const mb = (bytes) => +(bytes / 1048576).toFixed(2);

// Main-thread task time a frame (CDP), the game's own time a frame, and frames a second.
async function measure(page, cdp, ms) {
  const metrics = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const a = await stats(page), ma = await metrics();
  await sleep(ms);
  const b = await stats(page), mb2 = await metrics();
  const frames = b.frames - a.frames;
  return {
    fps: +(frames * 1000 / ms).toFixed(1),
    mainThreadMsPerFrame: +((mb2.TaskDuration - ma.TaskDuration) * 1000 / frames).toFixed(2),
    gameMsPerFrame: +((b.busyMs - a.busyMs) / frames).toFixed(2),
    heapMB: mb(b.heap),
  };
}

// A point of the 1280x720 design area, which the game shows whole and centred, to page pixels.
function toPage(v, view) {
  const s = Math.min(view.width / 1280, view.height / 720);
  return { x: (view.width - 1280 * s) / 2 + v[0] * s, y: (view.height - 720 * s) / 2 + v[1] * s };
}

// The page's command line gets the monkey's options added: the module object the page makes
// takes whatever arguments the game's own script gives it, and the extra ones after.
function monkeyArguments(steps) {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      let args = [];
      Object.defineProperty(m, 'arguments', {
        configurable: true,
        get: () => args,
        set: (a) => { args = a.concat(['--monkey', String(steps), '--seed', '3']); },
      });
      // Links stay unopened: a mail link would take the page away.
      Object.defineProperty(m, 'scrubOpenLink', { configurable: true, get: () => () => {}, set: () => {} });
      module = m;
    },
  });
}

async function open(browser, url, shape, init, arg) {
  const context = await browser.newContext({ viewport: shape.viewport, deviceScaleFactor: shape.ratio, hasTouch: true,
    isMobile: shape.ratio > 1 });
  const page = await context.newPage();
  if (init) await page.addInitScript(init, arg);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  await page.goto(url);
  await waitFor('the first frame', () => page.evaluate(() => window.Module && Module.scrubStats && Module.scrubStats.frames > 0));
  return { context, page, cdp };
}

// A fresh browser at one shape: consent, the menu, the tidying screen idle and with an item dragged,
// and a reload (its cache, the saved consent).
async function screens(browser, url, shape) {
  const { context, page, cdp } = await open(browser, url, shape);
  const view = shape.viewport;
  const out = { firstFrameMs: Math.round((await stats(page)).firstFrameAt) };
  await sleep(1500);
  out.canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  out.consent = await measure(page, cdp, 3000);
  let p = toPage([640, 525], view);
  await page.mouse.click(p.x, p.y);
  await sleep(2000);
  out.menu = await measure(page, cdp, 4000);
  p = toPage([640, 365], view);
  await page.touchscreen.tap(p.x, p.y);
  await sleep(3000);
  out.tidy = await measure(page, cdp, 4000);
  // A finger drags the duck about without letting go: the screen changes every frame.
  const start = [305, 640];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [Object.assign({ id: 1 }, toPage(start, view))] });
  let moving = true;
  const drag = (async () => {
    for (let i = 0; moving; i++) {
      const v = [640 + 300 * Math.cos(i / 10), 400 + 150 * Math.sin(i / 10)];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [Object.assign({ id: 1 }, toPage(v, view))] });
      await sleep(16);
    }
  })();
  await sleep(500);
  out.tidyDragging = await measure(page, cdp, 4000);
  moving = false;
  await drag;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  out.audio = await page.evaluate(() => Object.assign({ state: Module.SDL2.audioContext.state,
    rate: Module.SDL2.audioContext.sampleRate }, Module.scrubAudio || {}));
  // Warm: the same browser again (its cache, the saved consent).
  const t0 = Date.now();
  await page.reload();
  await waitFor('the first frame after reload', () => page.evaluate(() => window.Module && Module.scrubStats && Module.scrubStats.frames > 0));
  out.reloadFirstFrameMs = Date.now() - t0;
  await context.close();
  return out;
}

async function main() {
  const { server, url } = await serve(buildDir);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
      '--autoplay-policy=no-user-gesture-required'],
  });
  const out = {};
  try {
    for (const shape of SHAPES) out[shape.name] = await screens(browser, url, shape);
    // Every screen in turn: the heap only grows, so at the end it is the run's peak.
    if (MONKEY > 0) {
      const { context, page } = await open(browser, url, SHAPES[0], monkeyArguments, MONKEY);
      const logs = [];
      page.on('console', (m) => logs.push(m.text()));
      const t = Date.now();
      await waitFor('the monkey to finish', () => logs.some((l) => l.includes('Monkey:')), 20 * 60000);
      out.monkey = { steps: MONKEY, seconds: Math.round((Date.now() - t) / 1000),
        peakHeapMB: mb(await page.evaluate(() => Module.HEAP8.length)),
        report: logs.find((l) => l.includes('Monkey:')) };
      await context.close();
    }
  } finally {
    await browser.close();
    server.kill();
  }
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(buildDir, f)), { level: 9 }).length;
  const files = ['index.html', 'scrubtopia.js', 'scrubtopia.wasm', 'scrubtopia.data'];
  out.downloadGzipMB = Object.fromEntries(files.map((f) => [f, mb(gz(f))]));
  out.downloadGzipMB.total = mb(files.reduce((s, f) => s + gz(f), 0));
  console.log(JSON.stringify(out, null, 1));
}

main().catch((e) => {
  console.error('browser bench failed: ' + e.message);
  process.exit(1);
});
