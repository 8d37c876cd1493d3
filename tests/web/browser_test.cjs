// Plays the browser build in headless Chromium with real mouse, touch and key events: consent,
// main menu, play, a thing put in its place (while a second finger touches), back by key and by the
// history gesture, a hidden tab, then a reload that must find the saved preference; no errors in the
// console on either page; offline after the first visit, and a new build replacing the cached one.
// On a phone held upright the game stands still behind a picture asking to turn it; turned, touches
// and a held mouse press land where they are shown. A 4:3 tablet and a 20:9 phone at its device pixel
// ratio are filled edge to edge, drawn at the screen's own pixels, with the buttons bar at the right
// edge, and fingers land on the buttons. Also checks the page's messages when WebAssembly or WebGL is
// missing, and prints the start-up and frame figures.
//
// node browser_test.cjs BUILD_DIR OUT_DIR   (env: SCRUB_WEB_NODE_MODULES, CHROMIUM)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const [buildDir, outDir] = process.argv.slice(2);
const { chromium } = require(path.join(process.env.SCRUB_WEB_NODE_MODULES, 'playwright-core'));
const VIEW = { width: 1000, height: 700 };   // not 16:9: the screen shows more above and below
const PHONE = { width: 412, height: 915 }, PHONE_TURNED = { width: 915, height: 412 };
// A 4:3 tablet, and a 20:9 phone held on its side at its pixel ratio (a Pixel 7: 2400x1080 pixels).
const SHAPES = [
  { name: 'tablet', viewport: { width: 1024, height: 768 }, ratio: 1, then: { width: 1280, height: 600 } },
  { name: 'phone-wide', viewport: { width: 915, height: 412 }, ratio: 2.625 },
];

function fail(message) {
  throw new Error(message);
}

// --- a small server for the build folder

// site.root is the folder served; while site.down is set, every connection is cut.
function serve(site) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const server = http.createServer((req, res) => {
    if (site.down) {
      req.socket.destroy();
      return;
    }
    const root = path.resolve(site.root);
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- screenshots: PNG decoding and colour counts in regions of the game's 1280x720 picture

function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) fail('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[data[9]] || fail('unexpected PNG colour type ' + data[9]);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      let v = row[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, px };
}

// How the game lays its screen on a page area (ScreenView::fit): the 1280x720 design area widened
// on its long side up to 21:9 and 4:3, centred; beyond those, bars.
function fit(view) {
  const w = view.width, h = view.height;
  let vw = 1280, vh = 720;
  if (w * 720 >= h * 1280) vw = Math.min(1680, Math.floor((w * 720 + h) / (2 * h)) * 2);
  else vh = Math.min(960, Math.floor((h * 1280 + w) / (2 * w)) * 2);
  const inRange = 3 * w >= 4 * h && 9 * w <= 21 * h;
  const s = (inRange ? Math.max : Math.min)(w / vw, h / vh);
  return { vw, vh, s, ox: (w - vw * s) / 2, oy: (h - vh * s) / 2 };
}

// A point of the design area (as scripts give them) to page pixels.
function toPage(v, view = VIEW) {
  const f = fit(view);
  return { x: f.ox + (v[0] + (f.vw - 1280) / 2) * f.s, y: f.oy + (v[1] + (f.vh - 720) / 2) * f.s };
}

const colours = {
  duckYellow: (r, g, b) => r > 220 && g > 180 && b < 110,
  playGreen: (r, g, b) => g > 150 && r < 150 && b < 130,
  cream: (r, g, b) => r > 240 && g > 232 && b > 200 && b < 245,
  rugPink: (r, g, b) => r > 240 && g > 170 && g < 220 && b > 160 && b < 210,
  black: (r, g, b) => r < 8 && g < 8 && b < 8,
  turnBlue: (r, g, b) => Math.abs(r - 0x8c) < 12 && Math.abs(g - 0xd9) < 12 && Math.abs(b - 0xe6) < 12,
  gearLilac: (r, g, b) => Math.abs(r - 195) < 16 && Math.abs(g - 164) < 16 && Math.abs(b - 239) < 16,
};

// Share of the pixels of a page rectangle that have the colour.
function sharePage(img, colour, x0, y0, x1, y1) {
  let hit = 0, all = 0;
  for (let y = Math.round(y0); y < Math.round(y1); y++) {
    for (let x = Math.round(x0); x < Math.round(x1); x++) {
      const i = (y * img.width + x) * img.channels;
      if (colours[colour](img.px[i], img.px[i + 1], img.px[i + 2])) hit++;
      all++;
    }
  }
  return hit / all;
}

// Share of the pixels of a region (virtual centre and half size) that have the colour.
function share(img, colour, centre, half) {
  const view = { width: img.width, height: img.height };
  const a = toPage([centre[0] - half, centre[1] - half], view), b = toPage([centre[0] + half, centre[1] + half], view);
  return sharePage(img, colour, a.x, a.y, b.x, b.y);
}

// The edges of the picture that are bars around it: a strip along the edge mostly of the bars' black.
function barredEdges(img) {
  const w = img.width, h = img.height, t = 3;
  const strips = { left: [0, 0, t, h], right: [w - t, 0, w, h], top: [0, 0, w, t], bottom: [0, h - t, w, h] };
  return Object.keys(strips).filter((edge) => sharePage(img, 'black', ...strips[edge]) > 0.5);
}

// The buttons bar's gear, looked for in the picture's top right corner: its box in design pixels
// from the screen's top and right edges, and its centre in picture pixels.
function findGear(img) {
  const s = fit(img).s;
  let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let y = 0; y < Math.min(img.height, Math.round(200 * s)); y++) {
    for (let x = Math.max(0, Math.round(img.width - 320 * s)); x < img.width; x++) {
      const i = (y * img.width + x) * img.channels;
      if (!colours.gearLilac(img.px[i], img.px[i + 1], img.px[i + 2])) continue;
      x0 = Math.min(x0, x);
      x1 = Math.max(x1, x);
      y0 = Math.min(y0, y);
      y1 = Math.max(y1, y);
    }
  }
  if (x1 < 0) return null;
  return { right: (img.width - 1 - x1) / s, top: y0 / s, size: (x1 - x0 + 1) / s, x: (x0 + x1) / 2, y: (y0 + y1) / 2 };
}

// Share of the pixels of a picture rectangle that differ between two pictures of one size.
function changed(a, b, x0, y0, x1, y1) {
  let hit = 0, all = 0;
  for (let y = Math.max(0, Math.round(y0)); y < Math.min(a.height, Math.round(y1)); y++) {
    for (let x = Math.max(0, Math.round(x0)); x < Math.min(a.width, Math.round(x1)); x++) {
      const i = (y * a.width + x) * a.channels;
      if (Math.abs(a.px[i] - b.px[i]) + Math.abs(a.px[i + 1] - b.px[i + 1]) + Math.abs(a.px[i + 2] - b.px[i + 2]) > 60) hit++;
      all++;
    }
  }
  return all ? hit / all : 0;
}

// Which screen is shown, by marks of each: the consent card, the green play button, the rug of the
// tidying screen.
function screenOf(img) {
  if (share(img, 'cream', [640, 440], 60) > 0.6) return 'consent';
  if (share(img, 'playGreen', [580, 400], 12) > 0.6) return 'menu';
  if (share(img, 'rugPink', [470, 610], 15) > 0.6) return 'tidy';
  return 'unknown';
}

// --- driving the page

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function shot(page, name) {
  const buf = await page.screenshot();
  if (name) fs.writeFileSync(path.join(outDir, name + '.png'), buf);
  return decodePng(buf);
}

// The bound only turns a hang into a failure: a slow machine is waited for.
// The page looks for what the browser lacks only after its first paint, a moment after it has
// loaded; the message is read once it names the missing part, or after a minute as it stands.
async function messageSaying(pg, word) {
  await pg.waitForFunction((w) => (document.getElementById('message')?.textContent || '').includes(w), word,
    { timeout: 60000 }).catch(() => {});
  return pg.textContent('#message');
}

async function waitFor(what, test, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await test();
    if (last) return last;
    if (Date.now() > end) fail('timed out waiting for ' + what);
    await sleep(100);
  }
}

async function waitScreen(page, want, name) {
  let seen = '';
  await waitFor('the ' + want + ' screen', async () => {
    seen = screenOf(await shot(page));
    return seen === want;
  }).catch(async (e) => {
    await shot(page, 'failed-waiting-for-' + want);
    fail(e.message + ' (showing: ' + seen + ')');
  });
  return shot(page, name);
}

const stats = (page) => page.evaluate(() => Object.assign({}, Module.scrubStats));
// Waits until the game has run n more frames: a stretch of game time however slowly the machine
// draws, where a stretch of wall time can hold only a few frames under load.
async function framesPass(page, n) {
  const from = (await stats(page)).frames;
  await waitFor(n + ' frames', async () => (await stats(page)).frames >= from + n, 120000);
}
const readData = (page, name) => page.evaluate((n) => {
  try { return Module.FS.readFile('/data/' + n, { encoding: 'utf8' }); } catch (e) { return null; }
}, name);

// Frames a second and the game's own time per frame over a stretch of wall time.
async function measure(page, ms) {
  const a = await stats(page);
  await sleep(ms);
  const b = await stats(page);
  const frames = b.frames - a.frames;
  return { fps: +(frames * 1000 / ms).toFixed(1), busyMsPerFrame: +((b.busyMs - a.busyMs) / frames).toFixed(2) };
}

function checkNoErrors(logs) {
  const errors = logs.filter((l) => /^error:|page error|Aborted/.test(l));
  if (errors.length) fail('errors in the console: ' + errors.join(' | '));
}

async function touch(cdp, type, points, view = VIEW) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([id, v]) => Object.assign({ id }, toPage(v, view))) });
}

// Drags the duck from the floor to the window sill with a finger, optionally while a second
// finger comes and goes on the way (which must be ignored), and checks where it ends. A touchEnd
// lifts the fingers it names (all of them when it names none); a touchMove presses any it names
// that are up. The page's own record of the touches is shown when the duck does not land.
async function dragDuck(page, cdp, view, secondFinger, name) {
  const from = [305, 640], to = [640, 186], steps = 24;
  const second = (i) => [2, [1100, 650 - 10 * (i - 8)]];
  await page.evaluate(() => { window.scrubTouches = []; });
  await touch(cdp, 'touchStart', [[1, from]], view);
  for (let i = 1; i <= steps; i++) {
    const v = [from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps];
    if (secondFinger && i === 8) await touch(cdp, 'touchStart', [[1, v], second(i)], view);
    else if (secondFinger && i === 14) await touch(cdp, 'touchEnd', [second(i - 1)], view);
    else await touch(cdp, 'touchMove', [[1, v]].concat(secondFinger && i > 8 && i < 14 ? [second(i)] : []), view);
    await sleep(30);
  }
  await touch(cdp, 'touchEnd', [], view);
  const touches = await page.evaluate(() => window.scrubTouches);
  const lifted = touches.filter((t) => /^(touchend|touchcancel) /.test(t) && / 1@/.test(t));
  if (lifted.length !== 1 || lifted[0] !== touches[touches.length - 1])
    fail('the first finger was lifted on the way: ' + touches.join(' | '));
  // Looked at once the game has drawn 2.5 s of frames at 60 a second, however slowly it draws.
  await framesPass(page, 150);
  const img = await shot(page, name);
  let wrong = '';
  if (share(img, 'duckYellow', [300, 640], 40) > 0.1) wrong = 'the duck went back to the floor: not placed';
  else if (share(img, 'duckYellow', [640, 200], 40) < 0.2) wrong = 'the duck is not on the window sill';
  if (wrong) fail(wrong + '; the touches (time ms, frame, event, target, fingers@page point): ' + touches.join(' | '));
}

// The page's record of touches, kept from the first script on: the game's frame at each event.
function recordTouches() {
  window.scrubTouches = [];
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    window.addEventListener(type, (e) => {
      const frame = window.Module && Module.scrubStats ? Module.scrubStats.frames : -1;
      const fingers = Array.from(e.changedTouches, (t) => t.identifier + '@' + Math.round(t.clientX) + ',' + Math.round(t.clientY));
      window.scrubTouches.push([type, Math.round(performance.now()), frame, e.target.id || e.target.tagName].concat(fingers).join(' '));
    }, true);
  }
}

const hasConsent = async (page) => /"ADS_ENABLED": 1/.test((await readData(page, 'prefs.json')) || '');

// The grown-up gate's questions as the game logs them, so the test can answer as a grown-up reads.
function watchGate(page) {
  page.gateQuestions = [];
  page.gateAnswered = 0;
  page.on('console', (m) => {
    const q = /GrownUpGatePopup: asks "Tap (.*)"/.exec(m.text());
    if (q) page.gateQuestions.push(q[1]);
  });
}
const DIGIT_WORDS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
// Where the design area puts a digit on the gate's pad: 1 to 5 above, 6 to 9 and 0 below.
function digitAt(d) {
  const i = (d + 9) % 10;
  return [534 + 118 * (i % 5), i < 5 ? 404 : 526];
}
// Taps the asked digits in turn with tap(design point) once the gate has asked and the game has
// run 60 frames (its card has grown in by then); a name keeps a screenshot of it first.
async function answerGate(page, tap, name) {
  await waitFor('the grown-up gate', () => page.gateQuestions.length > page.gateAnswered);
  const words = page.gateQuestions[page.gateQuestions.length - 1].split(', ');
  page.gateAnswered = page.gateQuestions.length;
  const from = (await stats(page)).frames;
  await waitFor('the gate grown in', async () => (await stats(page)).frames >= from + 60);
  if (name) await shot(page, name);
  for (const w of words) {
    const d = DIGIT_WORDS.indexOf(w);
    if (d < 0) fail('the gate asks for "' + w + '"');
    await tap(digitAt(d));
  }
}

// A phone held upright, then turned: the game waits behind the turn picture, touches and keys do
// nothing; turned on its side it goes on from where it stood, and a finger, a tap and a held mouse
// press (in a touch-emulating context) land on what they are shown on.
async function phone(browser, url, figures) {
  const context = await browser.newContext({ viewport: PHONE, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  watchGate(page);
  await page.addInitScript(recordTouches);
  const cdp = await context.newCDPSession(page);
  await page.goto(url);
  await waitFor('the first frame', () => page.evaluate(() => window.Module && Module.scrubStats && Module.scrubStats.frames > 0), 60000);
  await sleep(1000);
  let img = await shot(page, 'web-phone-upright');
  if (!(await page.isVisible('#turn'))) fail('no turn picture on a phone held upright');
  if (sharePage(img, 'turnBlue', 0, 0, PHONE.width, PHONE.height) < 0.6 || sharePage(img, 'black', 0, 0, PHONE.width, PHONE.height) > 0.01)
    fail('the turn picture does not fill the screen');
  const frames = () => page.evaluate(() => Module.scrubStats.frames);
  const still = await frames();
  const agree = toPage([640, 525], PHONE);
  await page.touchscreen.tap(agree.x, agree.y);
  await page.mouse.click(agree.x, agree.y);
  await page.keyboard.press('Escape');
  await page.evaluate(() => history.back());
  await sleep(1500);
  if ((await frames()) !== still) fail('the game ran on while the phone was held upright');
  if (await hasConsent(page)) fail('a touch on the turn picture reached the game');
  figures.phoneAsked = await page.evaluate(() => window.scrubLandscapeAsked || null);

  await page.setViewportSize(PHONE_TURNED);
  await waitFor('the turn picture to go', async () => !(await page.isVisible('#turn')));
  await waitScreen(page, 'consent');
  if ((await frames()) <= still) fail('the game did not go on when turned');
  const p = toPage([640, 525], PHONE_TURNED);
  await page.touchscreen.tap(p.x, p.y);
  await answerGate(page, (v) => { const q = toPage(v, PHONE_TURNED); return page.touchscreen.tap(q.x, q.y); }, 'web-phone-gate');
  await waitFor('the consent given by a tap', () => hasConsent(page));
  await waitScreen(page, 'menu');
  // A held press of the mouse in a touch-emulating context.
  const play = toPage([640, 365], PHONE_TURNED);
  await page.mouse.move(play.x, play.y);
  await page.mouse.down();
  await sleep(150);
  await page.mouse.up();
  await waitScreen(page, 'tidy');
  await framesPass(page, 48);
  await dragDuck(page, cdp, PHONE_TURNED, false, 'web-phone-tidy');
  await context.close();
}

// The canvas's backing store, its size on the page, and the part of it the game draws on (WebGL's
// viewport): the game's idea of the drawable, which must be the whole canvas.
async function drawnAt(page) {
  const got = await page.evaluate(() => {
    const el = document.getElementById('canvas');
    const gl = el.getContext('webgl2') || el.getContext('webgl');
    return { width: el.width, height: el.height, css: [el.clientWidth, el.clientHeight], ratio: devicePixelRatio,
      viewport: gl ? Array.from(gl.getParameter(gl.VIEWPORT)) : [] };
  });
  if (got.viewport.join() !== [0, 0, got.width, got.height].join())
    fail('the game draws on ' + got.viewport.join(',') + ' of a ' + got.width + 'x' + got.height + ' canvas');
  return got;
}

// "I agree" where the design area puts it, centred on the screen.
function agreeShown(img, what) {
  if (share(img, 'playGreen', [500, 525], 10) < 0.6) fail(what + ': "I agree" is not where the design area puts it');
}

// The game fills a screen of another shape edge to edge, with no bars, at the screen's own pixels;
// the buttons bar's gear sits in the top right corner of the screen, not of the design area; fingers
// land on "I agree", Play and the gear. A resize lays it out again.
async function shape(browser, url, c, figures) {
  const context = await browser.newContext({ viewport: c.viewport, deviceScaleFactor: c.ratio, hasTouch: true,
    isMobile: c.ratio > 1 });
  const page = await context.newPage();
  watchGate(page);
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  const tap = (v, view) => {
    const p = toPage(v, view);
    return page.touchscreen.tap(p.x, p.y);
  };
  const noBars = (img, what) => {
    const bars = barredEdges(img);
    if (bars.length) fail(c.name + ': bars at the ' + bars.join(', ') + ' edge of ' + what);
  };
  const sharp = async (view) => {
    const got = await drawnAt(page);
    const want = [view.width * c.ratio, view.height * c.ratio];
    if (Math.abs(got.width - want[0]) >= 1 || Math.abs(got.height - want[1]) >= 1 || got.css[0] !== view.width ||
        got.css[1] !== view.height)
      fail(c.name + ': the canvas is ' + got.width + 'x' + got.height + ' pixels shown at ' + got.css.join('x') +
        ', not the ' + want.join('x') + ' of the screen');
    return got;
  };
  const gearAtCorner = (img, what) => {
    const gear = findGear(img);
    if (!gear || gear.size < 60) fail(c.name + ': no gear in the top right corner of ' + what);
    if (gear.right > 60 || gear.top > 60)
      fail(c.name + ': the gear on ' + what + ' is ' + Math.round(gear.right) + ' px from the right edge and ' +
        Math.round(gear.top) + ' from the top, not at the corner');
    return gear;
  };

  await page.goto(url);
  await waitFor('the first frame', () => page.evaluate(() => window.Module && Module.scrubStats && Module.scrubStats.frames > 0), 60000);
  let img = await waitScreen(page, 'consent', 'web-' + c.name + '-consent');
  noBars(img, 'the consent popup');
  agreeShown(img, c.name);
  const got = await sharp(c.viewport);
  await tap([640, 525], c.viewport);
  await answerGate(page, (v) => tap(v, c.viewport));
  await waitFor(c.name + ': the consent given by a finger', () => hasConsent(page));
  await waitScreen(page, 'menu');
  await tap([640, 365], c.viewport);
  await waitScreen(page, 'tidy');
  await framesPass(page, 90);
  img = await shot(page, 'web-' + c.name + '-tidy');
  noBars(img, 'the tidying screen');
  const gear = gearAtCorner(img, 'the tidying screen');
  // A finger on the gear opens the bar: its buttons come out to the left of it.
  const s = fit(img).s;
  await page.touchscreen.tap(gear.x / c.ratio, gear.y / c.ratio);
  await framesPass(page, 90);
  const open = await shot(page, 'web-' + c.name + '-bar-open');
  if (changed(img, open, gear.x - 300 * s, gear.y - 40 * s, gear.x - 80 * s, gear.y + 40 * s) < 0.2)
    fail(c.name + ': a finger on the gear did not open the buttons bar');
  figures.shapes = figures.shapes || {};
  figures.shapes[c.name] = { css: got.css, canvas: [got.width, got.height], ratio: got.ratio };
  if (c.then) {
    await page.setViewportSize(c.then);
    await waitFor(c.name + ': the canvas to follow the resize',
      () => page.evaluate((w) => document.getElementById('canvas').width === w, Math.round(c.then.width * c.ratio)));
    await framesPass(page, 120);
    img = await shot(page, 'web-' + c.name + '-resized');
    noBars(img, 'the tidying screen after a resize to ' + c.then.width + 'x' + c.then.height);
    await sharp(c.then);
    gearAtCorner(img, 'the tidying screen after a resize');
  }
  checkNoErrors(logs);
  await context.close();
}

// On a screen sharper than twice the design size the backing store stops there: a 1280x720 page at
// a ratio of 3 is drawn at 2560x1440, and the game still takes its taps.
async function capped(browser, url) {
  const view = { width: 1280, height: 720 };
  const context = await browser.newContext({ viewport: view, deviceScaleFactor: 3, hasTouch: true });
  const page = await context.newPage();
  watchGate(page);
  await page.goto(url);
  await waitFor('the first frame', () => page.evaluate(() => window.Module && Module.scrubStats && Module.scrubStats.frames > 0), 60000);
  const img = await waitScreen(page, 'consent', 'web-capped-consent');
  const got = await drawnAt(page);
  if (got.width !== 2560 || got.height !== 1440)
    fail('a 1280x720 page at a ratio of 3 has a ' + got.width + 'x' + got.height + ' canvas, not 2560x1440');
  agreeShown(img, 'the capped canvas');
  const p = toPage([640, 525], view);
  await page.touchscreen.tap(p.x, p.y);
  await answerGate(page, (v) => { const q = toPage(v, view); return page.touchscreen.tap(q.x, q.y); });
  await waitFor('the consent given on a capped canvas', () => hasConsent(page));
  await context.close();
}

// A browser set to German: the page, its manifest and the game speak German; a missing WebGL is
// told in German too.
async function language(browser, url) {
  const context = await browser.newContext({ viewport: VIEW, locale: 'de-DE' });
  const page = await context.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  await page.goto(url);
  await waitFor('the first frame', () => page.evaluate(() => window.Module && Module.scrubStats && Module.scrubStats.frames > 0), 60000);
  await waitScreen(page, 'consent', 'web-consent-de');
  const seen = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]').getAttribute('href');
    const m = await (await fetch(link)).json();
    return { lang: document.documentElement.lang, link, description: m.description, manifestLang: m.lang };
  });
  if (seen.lang !== 'de' || seen.link !== 'manifest-de.webmanifest' || seen.manifestLang !== 'de' ||
      !/Spiel für Kinder/.test(seen.description))
    fail('a German browser gets this page and manifest: ' + JSON.stringify(seen));
  await waitFor('the game speaking German', () => logs.some((l) => l.includes('Texts: de')));
  await context.close();
  const ctx = await browser.newContext({ viewport: VIEW, locale: 'de-DE' });
  const pg = await ctx.newPage();
  await pg.addInitScript(() => { HTMLCanvasElement.prototype.getContext = () => null; });
  await pg.goto(url);
  const text = await messageSaying(pg, 'Dieser Browser');
  if (!text.includes('WebGL') || !text.includes('Dieser Browser')) fail('without WebGL a German page says: ' + text);
  await ctx.close();
}

// Installable and offline: the manifest and its icons are there; after the first visit the game
// plays with the server gone, the saved consent kept; another build replaces the cached one, which
// is then gone, and plays offline in turn.
async function offline(browser, site, figures) {
  const context = await browser.newContext({ viewport: VIEW });
  const page = await context.newPage();
  watchGate(page);
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  const cacheNames = () => page.evaluate(() => caches.keys());
  const cached = () => page.evaluate(async () => {
    const names = await caches.keys();
    const c = await caches.open(names[0]);
    return (await c.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
  });
  const started = async (what) => {
    await waitFor(what, () => page.evaluate(() => window.Module && Module.scrubStats && Module.scrubStats.frames > 0), 60000);
  };
  const controlled = () => waitFor('the service worker to take the page',
    () => page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)), 30000);

  await page.goto(site.url);
  await started('the first frame');
  const manifest = await page.evaluate(async () => {
    const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const icons = await Promise.all(m.icons.map(async (i) => {
      const r = await fetch(i.src);
      const b = await createImageBitmap(await r.blob());
      return { sizes: i.sizes, purpose: i.purpose, got: b.width + 'x' + b.height };
    }));
    return Object.assign(m, { icons });
  });
  if (manifest.display !== 'fullscreen' || manifest.orientation !== 'landscape' || !manifest.name || !manifest.theme_color)
    fail('the web app manifest lacks what installing needs: ' + JSON.stringify(manifest));
  for (const want of ['192x192', '512x512']) {
    const i = manifest.icons.find((x) => x.sizes === want && x.purpose === 'any');
    if (!i || i.got !== want) fail('no ' + want + ' icon of that size: ' + JSON.stringify(manifest.icons));
  }
  if (!manifest.icons.some((x) => x.purpose === 'maskable')) fail('no maskable icon');
  await controlled();
  const first = await cacheNames();
  if (first.length !== 1) fail('caches after the first visit: ' + first);
  const files = await cached();
  for (const f of ['index.html', 'scrubtopia.js', 'scrubtopia.wasm', 'scrubtopia.data', 'manifest.webmanifest', 'music_menu.ogg', 'music_game.ogg'])
    if (!files.includes(f)) fail(f + ' is not cached: ' + files);
  await waitScreen(page, 'consent');
  const p = toPage([640, 525]);
  await page.mouse.click(p.x, p.y);
  await answerGate(page, (v) => { const q = toPage(v); return page.mouse.click(q.x, q.y); });
  await waitFor('the saved consent', () => hasConsent(page));
  await waitFor('a copy to IndexedDB', () => page.evaluate(() => Module.scrubSyncs > 0));

  // The server is gone: the game comes from the cache and remembers the consent.
  site.down = true;
  logs.length = 0;
  await page.reload();
  await started('the first frame offline');
  await waitScreen(page, 'menu', 'web-offline-menu');
  await waitFor('the music offline', () => page.evaluate(() => Module.scrubMusic.arrived.includes('music_menu.ogg')), 30000);
  if (!(await hasConsent(page))) fail('the consent was lost offline');
  site.down = false;

  // Another build: the same files but for one, stamped by the build's own step.
  const second = path.join(outDir, 'second-build');
  fs.rmSync(second, { recursive: true, force: true });
  fs.mkdirSync(second);
  const pageFiles = /const FILES = \[([^\]]*)\]/.exec(fs.readFileSync(path.join(buildDir, 'sw.js'), 'utf8'))[1].match(/[\w.-]+/g);
  for (const f of pageFiles.concat('sw.js')) fs.copyFileSync(path.join(buildDir, f), path.join(second, f));
  const page2 = path.join(second, 'index.html');
  fs.writeFileSync(page2, fs.readFileSync(page2, 'utf8').replace('<title>', '<meta name="scrub-build" content="second"><title>'));
  const stamp = require('child_process').spawnSync('cmake', ['-DDIR=' + second,
    '-DTEMPLATE=' + path.join(__dirname, '../../src/app/web/sw.js'), '-P', path.join(__dirname, '../../src/app/web/offline.cmake')],
  { encoding: 'utf8' });
  if (stamp.status !== 0) fail('stamping the second build failed: ' + stamp.stderr);
  const version = (dir) => /const VERSION = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
  if (version(second) === version(buildDir)) fail('a build with another page has the same version');
  site.root = second;
  await page.reload();
  await started('the first frame after the update');
  await waitFor('the second build to replace the first', async () => {
    const now = await cacheNames();
    return now.length === 1 && now[0] === 'scrubtopia-' + version(second);
  }, 30000);
  site.down = true;
  await page.reload();
  await started('the first frame of the second build offline');
  if (!(await page.evaluate(() => !!document.querySelector('meta[name=scrub-build]')))) fail('the page offline is not the second build');
  await waitScreen(page, 'menu');
  if (!(await hasConsent(page))) fail('the consent was lost with the update');
  site.down = false;
  site.root = buildDir;
  figures.offline = { version: version(buildDir), cachedFiles: files.length };
  await context.close();
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const site = { root: buildDir, down: false };
  const server = await serve(site);
  const url = site.url = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  const figures = {};
  try {
    const context = await browser.newContext({ viewport: VIEW, hasTouch: true, locale: 'en-US' });
    const page = await context.newPage();
    watchGate(page);
    await page.addInitScript(recordTouches);
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
    const cdp = await context.newCDPSession(page);

    // First start: the consent popup, the screen filling the page, no scroll bars.
    await page.goto(url);
    await waitFor('the first frame', () => page.evaluate(() => window.Module && Module.scrubStats && Module.scrubStats.frames > 0), 60000);
    figures.firstFrameMs = Math.round((await stats(page)).firstFrameAt);
    let img = await waitScreen(page, 'consent', 'web-consent');
    if (!(await page.isHidden('#cover'))) fail('the loading cover still covers the game');
    if (barredEdges(img).length) fail('bars at the ' + barredEdges(img).join(', ') + ' edge of the consent popup');
    const scroll = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
    if (scroll[0] > VIEW.width || scroll[1] > VIEW.height) fail('the page scrolls: ' + scroll);
    if (!logs.some((l) => l.includes('GDPR Popup'))) fail('no "GDPR Popup" line at the first start');

    // Agree with the mouse and answer the grown-up gate: the choice is saved and copied to
    // IndexedDB; sound starts.
    let p = toPage([640, 525]);
    await page.mouse.click(p.x, p.y);
    await answerGate(page, (v) => { const q = toPage(v); return page.mouse.click(q.x, q.y); });
    await waitFor('the saved consent', async () => /"ADS_ENABLED": 1/.test((await readData(page, 'prefs.json')) || ''));
    await waitFor('a copy to IndexedDB', () => page.evaluate(() => Module.scrubSyncs > 0));
    await waitFor('sound after the first touch', () => page.evaluate(() => Module.SDL2.audioContext.state === 'running'));
    await waitFor('sound played through the AudioWorklet', () => page.evaluate(() =>
      Module.scrubAudio.path === 'worklet' && Module.scrubAudio.buffers > 4));
    // The music is no part of the first download: fetched after the first frame, it then plays
    // (the click on "I agree" is long over: a second of buffers almost all with sound in them).
    await waitFor('the menu music to arrive', () => page.evaluate(() => Module.scrubMusic.arrived.includes('music_menu.ogg')), 60000);
    const musicAsked = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => /music_menu\.ogg$/.test(e.name)).map((e) => e.startTime)[0]);
    if (!(musicAsked >= figures.firstFrameMs)) fail('the music was fetched at ' + musicAsked + ' ms, before the first frame at ' + figures.firstFrameMs);
    if ((await page.evaluate(() => Module.scrubMusic.asked)).includes('music_game.ogg')) fail('the game music was fetched on the menu');
    await sleep(1500);
    const before = await page.evaluate(() => Object.assign({}, Module.scrubAudio));
    await sleep(1000);
    const after = await page.evaluate(() => Object.assign({}, Module.scrubAudio));
    figures.musicHeard = { buffers: after.buffers - before.buffers, heard: after.heard - before.heard };
    if (after.buffers - before.buffers < 5 || after.heard - before.heard < 0.8 * (after.buffers - before.buffers))
      fail('no music heard on the menu: ' + JSON.stringify(figures.musicHeard));
    await waitScreen(page, 'menu', 'web-menu');
    figures.menu = await measure(page, 3000);

    // Play with a finger.
    await touch(cdp, 'touchStart', [[1, [640, 365]]]);
    await touch(cdp, 'touchEnd', []);
    img = await waitScreen(page, 'tidy', 'web-tidy-start');
    await framesPass(page, 48);
    img = await shot(page);
    if (share(img, 'duckYellow', [300, 640], 40) < 0.3) fail('the duck is not on the floor at the start');

    // Drag the duck to the window sill; a second finger comes and goes on the way and is ignored.
    await dragDuck(page, cdp, VIEW, true, 'web-tidy-placed');
    figures.tidy = await measure(page, 3000);

    // Back: the Escape key, then the browser's back gesture (a step back in the history).
    await page.keyboard.press('Escape');
    await waitScreen(page, 'menu');
    await page.touchscreen.tap(toPage([640, 365]).x, toPage([640, 365]).y);
    await waitScreen(page, 'tidy');
    await page.evaluate(() => history.back());
    await waitScreen(page, 'menu');

    // A hidden tab: the sound stops, the preferences are saved and copied; shown again, it goes on.
    const syncs = await page.evaluate(() => Module.scrubSyncs);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitFor('the sound to pause', () => page.evaluate(() => Module.SDL2.audioContext.state === 'suspended'));
    await waitFor('a copy on hiding', () => page.evaluate((n) => Module.scrubSyncs > n, syncs));
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitFor('the sound to go on', () => page.evaluate(() => Module.SDL2.audioContext.state === 'running'));

    checkNoErrors(logs);

    // Reload: the consent is remembered, so the menu comes at once.
    logs.length = 0;
    const t0 = Date.now();
    await page.reload();
    await waitFor('the first frame after reload', () => page.evaluate(() => window.Module && Module.scrubStats && Module.scrubStats.frames > 0), 60000);
    figures.reloadFirstFrameMs = Date.now() - t0;
    if (!/"ADS_ENABLED": 1/.test((await readData(page, 'prefs.json')) || '')) fail('the consent was lost on reload');
    await waitScreen(page, 'menu', 'web-menu-after-reload');
    if (logs.some((l) => l.includes('GDPR Popup')) || !logs.some((l) => l.includes('Pushing Menu')))
      fail('the consent popup came again after the reload');
    checkNoErrors(logs);
    await context.close();

    await phone(browser, url, figures);
    for (const c of SHAPES) await shape(browser, url, c, figures);
    await capped(browser, url);
    await language(browser, url);
    await offline(browser, site, figures);

    // Browsers without WebAssembly or WebGL get a clear message instead of a blank page.
    const missing = [
      ['WebAssembly', () => { delete window.WebAssembly; }],
      ['WebGL', () => { HTMLCanvasElement.prototype.getContext = () => null; }],
    ];
    for (const [what, script] of missing) {
      const ctx = await browser.newContext({ viewport: VIEW });
      const pg = await ctx.newPage();
      await pg.addInitScript(script);
      await pg.goto(url);
      const text = await messageSaying(pg, what);
      if (!text.includes(what)) fail('without ' + what + ' the page says: ' + text);
      await ctx.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  const size = (f) => fs.statSync(path.join(buildDir, f)).size;
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(buildDir, f)), { level: 9 }).length;
  figures.download = { wasm: size('scrubtopia.wasm'), wasmGzip: gz('scrubtopia.wasm'), data: size('scrubtopia.data'),
    dataGzip: gz('scrubtopia.data'), jsGzip: gz('scrubtopia.js') };
  figures.download.totalGzip = figures.download.wasmGzip + figures.download.dataGzip + figures.download.jsGzip;
  console.log('web figures: ' + JSON.stringify(figures));
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
  console.log('browser test: passed');
}

main().catch((e) => {
  console.error('browser test failed: ' + e.message);
  process.exit(1);
});
