// The browser build played in Debian's Chromium (headless, WebGL through SwiftShader), driven
// through the DevTools protocol with puppeteer-core. The page comes from the build's own server
// (apps/web/serve.mjs, as scripts/serve-web runs it), with the desktop tests' trace folder
// mounted beside it.
//
// - The committed level-1 trace, replayed by the page itself (?replay=): the same screens at the
//   same frames as recorded, to the victory window; screenshots of the page at the frames the
//   desktop test looks at (build-web/screenshots/), checked the same way: the loading bar fills,
//   every cell of the settled board shows a piece, the windows' masks darken what lies behind.
// - The profile the replay won is in IndexedDB: a reload of the page starts from it.
// - Real DOM input in a fresh page: the first touch starts the sound, touches and the mouse reach
//   the game (a level's start window opens from its node on the map), Escape and the browser's
//   back action are the back key (the window closes).
//
// Environment: PELLMOOR_WEB_DIR (default build-web/web), PELLMOOR_SCREENSHOTS (default
// build-web/screenshots), CHROMIUM (default /usr/bin/chromium).

import { test, before, after } from 'node:test';
import { gzipSync } from 'node:zlib';
import assert from 'node:assert/strict';
import { promises as fs, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';
import { serve } from '../../apps/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const webDir = path.resolve(process.env.PELLMOOR_WEB_DIR || path.join(source, 'build-web/web'));
const shotsDir = path.resolve(process.env.PELLMOOR_SCREENSHOTS || path.join(source, 'build-web/screenshots'));
const traceDir = path.join(source, 'tests/desktop/data');
const traceName = 'level1_from_launch.trace';
const kWidth = 540, kHeight = 960;               // the page's viewport, as the desktop window
const kDesignWidth = 640, kDesignHeight = 1136;  // the game's design resolution
const kVictoryShown = 60;                        // frames after the victory window opens
const kMinute = 60_000;

let server, baseUrl, browser, userDataDir;

before(async () => {
  await fs.access(path.join(webDir, 'pellmoor.wasm')).catch(() => {
    throw new Error(`no browser build in ${webDir}: run scripts/build-web`);
  });
  await fs.mkdir(shotsDir, { recursive: true });
  ({ server, url: baseUrl } = await serve({ root: webDir, port: 0, mounts: [{ prefix: '/test-data/', dir: traceDir }] }));
  userDataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'pellmoor-chromium-'));
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           `--window-size=${kWidth},${kHeight}`],
    defaultViewport: { width: kWidth, height: kHeight, deviceScaleFactor: 1 },
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) {
    server.closeAllConnections();
    server.close();
  }
  if (userDataDir) await fs.rm(userDataDir, { recursive: true, force: true });
});

// --- The trace and what the page prints --------------------------------------------------------

// "# frame 187: start window opens" lines of a trace, and its touches' frames and phases.
function readTrace() {
  const text = readFileSync(path.join(traceDir, traceName), 'utf8');
  const milestones = [...text.matchAll(/^# frame (\d+): (.+)$/gm)].map((m) => ({ frame: Number(m[1]), what: m[2] }));
  const touches = [...text.matchAll(/^touch (\d+) (\w+) /gm)].map((m) => ({ frame: Number(m[1]), phase: m[2] }));
  return { milestones, touches };
}

const frameOf = (milestones, what) => (milestones.find((m) => m.what === what) || { frame: 0 }).frame;

// The frames worth a look, from the trace's record of its screens, as the desktop test picks them.
function shotFrames({ milestones, touches }) {
  const loaded = frameOf(milestones, 'every image loaded');
  const start = frameOf(milestones, 'start window opens');
  const target = frameOf(milestones, 'target window opens');
  const ready = frameOf(milestones, 'the board takes moves');
  const award = frameOf(milestones, 'award window opens');
  const victory = frameOf(milestones, 'victory window opens');
  assert.ok(loaded >= 4 && start && target && ready > target && award && victory,
            `${traceName} does not record the screens of a won level 1`);
  // The board settled: the frame before a swap began, halfway through those after the guided ones.
  const from = ready + Math.floor((award - ready) / 4);
  const swaps = touches.filter((t) => t.phase === 'began' && t.frame > from && t.frame < award).map((t) => t.frame);
  return {
    'loading-first': 1,
    'loading-early': Math.floor(loaded / 3),
    'loading-late': loaded - 1,
    map: start - 1,
    'battle-before-target': target - 1,
    'target-window': target + Math.floor(((ready - target) * 3) / 4),
    board: swaps[Math.floor(swaps.length / 2)] - 1,
    victory: victory + kVictoryShown,
  };
}

// Collects what the game prints on the console.
function watchConsole(page) {
  const lines = [];
  const waiters = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const w of [...waiters]) {
      if (w.match(text)) {
        waiters.splice(waiters.indexOf(w), 1);
        clearTimeout(w.timer);  // a pending timer would keep the test process alive
        w.resolve(text);
      }
    }
  });
  page.on('pageerror', (error) => lines.push(`page error: ${error.message}`));
  return {
    lines,
    milestones: () => lines.map((l) => /^Pellmoor: frame (\d+): (.+)$/.exec(l))
      .filter((m) => m && !m[2].startsWith('board cell centres'))
      .map((m) => ({ frame: Number(m[1]), what: m[2] })),
    // The first line (from now on, or already printed when `seen` is true) that matches.
    waitFor(pattern, timeout = kMinute, seen = false) {
      const match = (t) => (typeof pattern === 'string' ? t.includes(pattern) : pattern.test(t));
      const earlier = seen && lines.find(match);
      if (earlier) return Promise.resolve(earlier);
      return new Promise((resolve, reject) => {
        const w = { match, resolve };
        waiters.push(w);
        w.timer = setTimeout(() => {
          if (!waiters.includes(w)) return;
          waiters.splice(waiters.indexOf(w), 1);
          reject(new Error(`no console line ${pattern} within ${timeout / 1000} s; the last ones:\n` +
                           lines.slice(-15).join('\n')));
        }, timeout);
      });
    },
    count: (pattern) => lines.filter((l) => l.includes(pattern)).length,
  };
}

const call = (page, name) => page.evaluate((n) => Module['_' + n](), name);
const profileSummary = (page) =>
  page.evaluate(() => Module.UTF8ToString(Module._pellmoor_profile_summary()));
const profileStored = (page) =>
  page.evaluate(() => new Promise((resolve) => Module.pellmoorProfile.whenStored(() => resolve(Module.pellmoorProfile.writes))));

// A finger's tap or a mouse click at a design point.
async function tapAt(page, x, y, how) {
  const p = designToPage(x, y);
  if (how === 'touch') await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

// --- Pixels ------------------------------------------------------------------------------------

async function screenshot(page, name) {
  const file = path.join(shotsDir, `${name}.png`);
  await page.screenshot({ path: file, type: 'png' });
  return { file, png: PNG.sync.read(readFileSync(file)) };
}

function pixel(png, x, y) {
  const px = Math.min(Math.max(x, 0), png.width - 1), py = Math.min(Math.max(y, 0), png.height - 1);
  const i = (py * png.width + px) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

const distance = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);

// The mean colour of a square patch of (2 * reach + 1) pixels a side.
function patch(png, x, y, reach) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let dy = -reach; dy <= reach; ++dy)
    for (let dx = -reach; dx <= reach; ++dx, ++n) pixel(png, x + dx, y + dy).forEach((v, k) => (sum[k] += v));
  return sum.map((v) => Math.floor(v / n));
}

// Where a design point (origin at the bottom left) is on the page: the portrait design fills the
// window and its overflow is cropped, centred.
function designToPage(x, y, width = kWidth, height = kHeight) {
  const scale = Math.max(width / kDesignWidth, height / kDesignHeight);
  return { x: (width - kDesignWidth * scale) / 2 + x * scale, y: (height - kDesignHeight * scale) / 2 + (kDesignHeight - y) * scale };
}

// Pixels of the loading bar (its design box: 480 x 40 around (320, 130)) changed since the first frame.
function barPixelsChangedSince(first, later) {
  const a = designToPage(80, 150), b = designToPage(560, 110);
  let changed = 0;
  for (let y = Math.floor(a.y); y <= Math.ceil(b.y); ++y)
    for (let x = Math.floor(a.x); x <= Math.ceil(b.x); ++x)
      changed += distance(pixel(first, x, y), pixel(later, x, y)) > 60 ? 1 : 0;
  return changed;
}

// The mean brightness of the bottom strip, where the booster bar sits below any window.
function bottomStripBrightness(png) {
  let sum = 0, n = 0;
  for (let y = png.height - 70; y < png.height - 10; ++y)
    for (let x = 0; x < png.width; ++x, ++n) sum += pixel(png, x, y).reduce((s, v) => s + v, 0);
  return sum / n;
}

// Cells whose middle shows what their corners show (no piece), and lines of three equal middles.
function boardProblems(png, cells) {
  const pitch = cells[1][0] - cells[0][0];
  assert.ok(pitch > 20, `cells side by side in a row (pitch ${pitch})`);
  const inset = Math.floor(pitch / 2) - 6;
  const middles = [];
  const plain = [];
  cells.forEach(([x, y], cell) => {
    const middle = patch(png, x, y, Math.floor(pitch / 10));
    middles.push(middle);
    const under = [0, 0, 0];
    for (const [dx, dy] of [[-1, -1], [1, -1], [-1, 1], [1, 1]])
      patch(png, x + dx * inset, y + dy * inset, 2).forEach((v, k) => (under[k] += v / 4));
    if (distance(middle, under) < 45) plain.push(cell);
  });
  const same = (a, b) => distance(middles[a], middles[b]) < 45;
  const lines = [];
  for (let cell = 0; cell < 64; ++cell) {
    const row = Math.floor(cell / 8), column = cell % 8;
    if (column < 6 && same(cell, cell + 1) && same(cell, cell + 2)) lines.push(`row from ${cell}`);
    if (row < 6 && same(cell, cell + 8) && same(cell, cell + 16)) lines.push(`column from ${cell}`);
  }
  return { plain, lines };
}

// --- The replay, then the reload ---------------------------------------------------------------

const trace = readTrace();
const shots = shotFrames(trace);
const figures = {};
let replayPage, replayConsole;

test('the committed level-1 trace replayed in the page reaches the victory window frame for frame', { timeout: 10 * kMinute }, async () => {
  replayPage = await browser.newPage();
  replayConsole = watchConsole(replayPage);
  const holds = [...new Set(Object.values(shots))].sort((a, b) => a - b);
  const started = Date.now();
  await replayPage.goto(`${baseUrl}pellmoor.html?replay=/test-data/${traceName}&unpaced&hold-at=${holds.join(',')}`);
  await replayConsole.waitFor('Pellmoor: frame 1: loading screen');
  for (const frame of holds) {
    await replayConsole.waitFor(new RegExp(`^Pellmoor: holding after frame ${frame}$`), 5 * kMinute, true);
    for (const [name, f] of Object.entries(shots)) if (f === frame) await screenshot(replayPage, name);
    await call(replayPage, 'pellmoor_go_on');
  }
  figures.replaySeconds = (Date.now() - started) / 1000;
  await fs.writeFile(path.join(shotsDir, 'replay-console.txt'), replayConsole.lines.join('\n') + '\n');
  figures.firstFrameMs = await replayPage.evaluate(() => Module._pellmoor_first_frame_at_ms());
  figures.replayFrameMs = await replayPage.evaluate(() => Module._pellmoor_mean_frame_ms());
  assert.deepEqual(replayConsole.milestones(), trace.milestones,
                   'the page went through the recorded screens at the recorded frames');
  assert.ok(replayConsole.lines.some((l) => / profile in \/profile\/: gold 50, energy 5, stars 0$/.test(l)),
            'a new profile at launch');
  assert.deepEqual(replayConsole.lines.filter((l) => /page error|Aborted|could not/.test(l)), []);
});

test('the loading bar fills while the pictures arrive', async () => {
  const read = (name) => PNG.sync.read(readFileSync(path.join(shotsDir, `${name}.png`)));
  const first = read('loading-first'), early = read('loading-early'), late = read('loading-late');
  const earlyFill = barPixelsChangedSince(first, early), lateFill = barPixelsChangedSince(first, late);
  assert.ok(earlyFill > 0, `the bar has grown a little by frame ${shots['loading-early']}`);
  assert.ok(lateFill > earlyFill + 200, `and more by frame ${shots['loading-late']} (${earlyFill} → ${lateFill} pixels)`);
});

test('every cell of the settled board shows a piece', async () => {
  const line = replayConsole.lines.find((l) => l.includes('board cell centres in pixels:'));
  assert.ok(line, 'the page printed where the cells are');
  const cells = line.split('pixels:')[1].trim().split(/\s+/).map((p) => p.split(',').map(Number));
  assert.equal(cells.length, 64);
  const board = PNG.sync.read(readFileSync(path.join(shotsDir, 'board.png')));
  assert.equal(board.width, kWidth);
  assert.equal(board.height, kHeight);
  const { plain, lines } = boardProblems(board, cells);
  assert.deepEqual(plain, [], `cells whose middle shows what their corners show (board.png, frame ${shots.board})`);
  assert.deepEqual(lines, [], 'three cells in a line show one colour');
});

test('a window darkens the rest of the screen', async () => {
  const read = (name) => PNG.sync.read(readFileSync(path.join(shotsDir, `${name}.png`)));
  for (const [window, without, withIt] of [['target window', 'battle-before-target', 'target-window'],
                                            ['victory window', 'board', 'victory']]) {
    const before = bottomStripBrightness(read(without)), afterIt = bottomStripBrightness(read(withIt));
    assert.ok(before > 60, `${without}: the strip shows something to darken`);
    assert.ok(afterIt < before * 0.8, `the ${window}'s mask darkens the screen (${before} → ${afterIt})`);
  }
});

test('the profile won in the replay is kept in the browser and read back after a reload', { timeout: 3 * kMinute }, async () => {
  const won = await profileSummary(replayPage);
  const stars = Number(/stars (\d+)/.exec(won)[1]);
  assert.ok(stars >= 1, `level 1 won: ${won}`);
  assert.ok((await profileStored(replayPage)) > 0, 'the profile was written to IndexedDB');
  const databases = await replayPage.evaluate(() => indexedDB.databases().then((list) => list.map((d) => d.name)));
  assert.ok(databases.includes('/profile'), `IndexedDB holds the profile's folder (${databases})`);
  await replayPage.close();

  const page = await browser.newPage();
  const log = watchConsole(page);
  await page.goto(`${baseUrl}pellmoor.html`);
  const launch = await log.waitFor(/ profile in \/profile\/: /);
  const gold = (t) => /gold (\d+)/.exec(t)[1], starsOf = (t) => /stars (\d+)/.exec(t)[1];
  assert.equal(starsOf(launch), starsOf(won), `the reloaded page starts from the stored profile: ${launch}`);
  assert.equal(gold(launch), gold(won), `with its gold: ${launch}`);
  // A page that runs in real time, for its frame time: the loading screen until it waits for a tap.
  await log.waitFor('every image loaded', kMinute, true);
  await new Promise((r) => setTimeout(r, 3000));
  figures.pacedFrameMs = await page.evaluate(() => Module._pellmoor_mean_frame_ms());
  figures.pacedFrames = await page.evaluate(() => Module._pellmoor_frames());
  await page.close();
});

// --- Real input --------------------------------------------------------------------------------

test('touches, the mouse, Escape and the back action reach the game in a fresh page', { timeout: 5 * kMinute }, async () => {
  const context = await browser.createBrowserContext();  // its own storage: a new player
  const page = await context.newPage();
  await page.setViewport({ width: kWidth, height: kHeight, deviceScaleFactor: 1, hasTouch: true });
  const log = watchConsole(page);
  await page.goto(`${baseUrl}pellmoor.html`);
  await log.waitFor('Pellmoor: frame 1: loading screen');

  // The canvas fills the window, drawn at the window's size.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height };
  });
  assert.deepEqual(canvas, { width: kWidth, height: kHeight, left: 0, top: 0, cssWidth: kWidth, cssHeight: kHeight });

  await log.waitFor('every image loaded', kMinute, true);
  const audioBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  const tapDesign = (x, y, how) => tapAt(page, x, y, how);
  // The loading screen's tap, as the trace's first touch: a finger.
  await tapDesign(320, 320, 'touch');
  await log.waitFor('story opens', kMinute, true);
  const audioAfter = await page.evaluate(() => Module.SDL2.audioContext.state);
  assert.equal(audioBefore, 'suspended', 'no sound before the first gesture');
  assert.equal(audioAfter, 'running', 'the first touch started the sound');

  // Taps until a line appears: a window animates in before it takes touches.
  const tapUntil = async (x, y, how, line, count) => {
    const deadline = Date.now() + kMinute;
    while (log.count(line) < count) {
      assert.ok(Date.now() < deadline, `no "${line}" (${count}) after a minute of taps; the last lines:\n${log.lines.slice(-10).join('\n')}`);
      await tapDesign(x, y, how);
      await new Promise((r) => setTimeout(r, 700));
    }
  };
  await new Promise((r) => setTimeout(r, 1500));
  await tapDesign(320, 114, 'touch');  // the story goes, as in the trace
  await tapUntil(365.5, 144.5, 'mouse', 'start window opens', 1);  // level 1's node, with the mouse

  // The back key closes the window; the node opens it again. The game takes one back a second.
  await new Promise((r) => setTimeout(r, 2100));
  await page.keyboard.press('Escape');
  await tapUntil(365.5, 144.5, 'touch', 'start window opens', 2);
  await new Promise((r) => setTimeout(r, 2100));
  await page.evaluate(() => history.back());
  await tapUntil(365.5, 144.5, 'mouse', 'start window opens', 3);
  assert.equal(await page.evaluate(() => history.state && history.state.pellmoor), 'game',
               'the page stays, with its own history entry on top again');
  await screenshot(page, 'input-start-window');
  assert.deepEqual(log.lines.filter((l) => /page error|Aborted/.test(l)), []);
  await context.close();
});

// --- The game's questions: the exit question and the sandbox purchase ------------------------

const kBackKeyApart = 70;     // frames between back keys: the game hears one a second
const kQuestionSettles = 40;  // frames for a question's mask to fade in and its panel to pop
const kUncovered = [320, 200];             // design points: below the question's panel,
const kPanelBody = [95, 590];              // inside its light frame, left of the words,
const kYesButton = [320 + 135, 480];       // the middle of its yes button
const kNoButton = [320 - 135, 480];        // and of its no button
const kGetStarterPack = [320, 436];        // the starter pack's "Get it" button
const brightness = (c) => c[0] + c[1] + c[2];
const designPixel = (png, [x, y]) => { const p = designToPage(x, y); return patch(png, Math.round(p.x), Math.round(p.y), 1); };

// Pixels of a design rectangle (left, bottom, width, height) that pass a test.
function countPixels(png, [left, bottom, width, height], passes) {
  const a = designToPage(left, bottom + height), b = designToPage(left + width, bottom);
  let n = 0;
  for (let y = Math.round(a.y); y < Math.round(b.y); ++y)
    for (let x = Math.round(a.x); x < Math.round(b.x); ++x) n += passes(pixel(png, x, y)) ? 1 : 0;
  return n;
}

// What a question window must show: the darkened map, the light panel with dark words, light
// words on the title's ribbon, the green yes and the red no.
function questionProblems(shot, before) {
  const problems = [];
  const was = brightness(designPixel(before, kUncovered)), now = brightness(designPixel(shot, kUncovered));
  if (!(was > 60)) problems.push(`the map behind is not drawn (${was})`);
  if (!(now * 2 < was)) problems.push(`the mask does not darken the map (${was} → ${now})`);
  const body = designPixel(shot, kPanelBody);
  if (!(body[0] > 200 && body[1] > 180 && body[2] > 130)) problems.push(`the panel's frame is not light: ${body}`);
  // The page is 0.845 of the design's size: the desktop's pixel counts scale by its square.
  const dark = countPixels(shot, [90, 560, 460, 180], (c) => brightness(c) < 330);
  if (!(dark > 280)) problems.push(`no message on the panel (${dark} dark pixels)`);
  const light = countPixels(shot, [200, 790, 240, 60], (c) => c[0] > 235 && c[1] > 235 && c[2] > 235);
  if (!(light > 70)) problems.push(`no title on the ribbon (${light} light pixels)`);
  const yes = designPixel(shot, [kYesButton[0] - 80, kYesButton[1] - 30]);
  if (!(yes[1] > yes[0] + 40)) problems.push(`the yes button is not green: ${yes}`);
  const no = designPixel(shot, [kNoButton[0] - 80, kNoButton[1] - 30]);
  if (!(no[0] > no[1] + 40)) problems.push(`the no button is not red: ${no}`);
  return problems;
}

test('the exit question and the sandbox purchase are game windows, answered by touch, mouse and keys', { timeout: 5 * kMinute }, async () => {
  const context = await browser.createBrowserContext();  // a new player, with storage of its own
  const page = await context.newPage();
  await page.setViewport({ width: kWidth, height: kHeight, deviceScaleFactor: 1, hasTouch: true });
  const log = watchConsole(page);
  const frames = () => page.evaluate(() => Module._pellmoor_frames());
  // Waits for the game to run n more frames (the page's own pace, however busy the machine).
  const waitFrames = async (n) => {
    const until = (await frames()) + n;
    await page.waitForFunction((f) => Module._pellmoor_frames() >= f, { timeout: kMinute, polling: 50 }, until);
  };
  const questionsOpened = () => log.count('window PopQuestion opens');
  const offersOpened = () => log.count('window (unnamed) opens');
  // The back key (Escape, or the browser's back action) until the window that `opened` counts
  // shows: on the map the back key offers the starter pack or asks the exit question by turns.
  const backUntil = async (press, opened, what) => {
    const before = opened();
    for (let i = 0; i < 4 && opened() === before; ++i) {
      await press();
      await waitFrames(kBackKeyApart);
    }
    assert.equal(opened(), before + 1, `the back key on the map shows ${what}; the last lines:\n${log.lines.slice(-8).join('\n')}`);
    await waitFrames(kQuestionSettles);
  };
  const escape = () => page.keyboard.press('Escape');
  const goBack = () => page.evaluate(() => history.back());
  const gold = async () => Number(/gold (\d+)/.exec(await profileSummary(page))[1]);

  await page.goto(`${baseUrl}pellmoor.html`);
  await log.waitFor('every image loaded', kMinute);
  await tapAt(page, 320, 320, 'touch');  // the loading screen's tap
  await log.waitFor('story opens', kMinute, true);
  await waitFrames(90);
  await tapAt(page, 320, 114, 'touch');  // the story goes
  await waitFrames(150);
  const map = await screenshot(page, 'questions-map');
  assert.equal(await gold(), 50, 'a new player');

  // The back key on the map offers the starter pack; its "Get it" places an order, which the
  // sandbox asks about. "Fail" (the mouse) fails it and pays nothing.
  const order = async () => {
    await backUntil(escape, offersOpened, 'the starter pack');
    const asked = questionsOpened();
    await tapAt(page, ...kGetStarterPack, 'touch');
    await waitFrames(kQuestionSettles);
    assert.equal(questionsOpened(), asked + 1, `"Get it" asks the sandbox; the last lines:\n${log.lines.slice(-8).join('\n')}`);
  };
  const answers = () => log.lines.filter((l) => /^Pellmoor: frame \d+: order (succeeded|failed)$/.test(l));
  await order();
  const purchase = await screenshot(page, 'purchase-question');
  assert.deepEqual(questionProblems(purchase.png, map.png), [], 'the purchase question on screen (purchase-question.png)');
  assert.deepEqual(answers(), [], 'nothing is decided before the player answers');
  await tapAt(page, ...kNoButton, 'mouse');
  await log.waitFor(/^Pellmoor: frame \d+: order failed$/, kMinute, true);
  assert.ok(log.lines.some((l) => /^Pellmoor: sandbox purchase of item \d+ x \d+ failed$/.test(l)), 'the sandbox failed it');
  await waitFrames(kQuestionSettles);
  assert.equal(await gold(), 50, 'a failed order pays nothing');

  // The exit question: Escape asks it and Escape stays; the game goes on.
  await backUntil(escape, questionsOpened, 'the exit question');
  const exit = await screenshot(page, 'exit-question');
  assert.deepEqual(questionProblems(exit.png, map.png), [], 'the exit question on screen (exit-question.png)');
  await waitFrames(kBackKeyApart);
  const stays = log.count('exit question answered stay');
  await escape();
  await log.waitFor('exit question answered stay', kMinute, stays > 0);
  await waitFrames(kQuestionSettles);
  const stayed = await screenshot(page, 'exit-question-stay');
  assert.ok(brightness(designPixel(stayed.png, kUncovered)) * 2 > brightness(designPixel(map.png, kUncovered)),
            'the question is gone and the map is lit again (exit-question-stay.png)');
  assert.ok(log.lines.every((l) => !l.includes('closed after')), 'the game goes on');

  // The starter pack again, and "Succeed" (a finger) credits its goods.
  await order();
  await tapAt(page, ...kYesButton, 'touch');
  await log.waitFor(/^Pellmoor: frame \d+: order succeeded$/, kMinute, true);
  await waitFrames(2 * kQuestionSettles);
  assert.deepEqual(answers().map((l) => l.replace(/^.*: order /, '')), ['failed', 'succeeded'], 'one answer an order');
  const paid = await gold();
  assert.ok(paid > 50, `the starter pack's gold is credited (${paid})`);
  await screenshot(page, 'purchase-succeeded');

  // The browser's back action asks to leave; Enter leaves through the game's teardown: the
  // profile is saved and written to IndexedDB, and the page says the game has closed.
  await backUntil(goBack, questionsOpened, 'the exit question');
  await page.keyboard.press('Enter');
  await log.waitFor('exit question answered leave', kMinute, true);
  const closed = await log.waitFor(/^Pellmoor: closed after \d+ frames; profile saved to /, kMinute, true);
  assert.match(closed, new RegExp(`gold ${paid},`), 'the profile saved on leaving holds the gold paid for');
  await page.waitForFunction(() => /has closed/.test(document.querySelector('#loading .status').textContent) &&
                                   !document.getElementById('loading').hidden, { timeout: kMinute });
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('#loading .bar')).display), 'none',
               'no loading bar on the closed page');
  const framesAtClose = await frames();
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(await frames(), framesAtClose, 'no frames run after the game closed');
  const gone = await screenshot(page, 'game-closed');
  assert.ok(brightness(pixel(gone.png, kWidth / 2, kHeight / 4)) < 100, 'the closed page is dark (game-closed.png)');
  assert.deepEqual(log.lines.filter((l) => /page error|Aborted|cannot be (asked|shown)|host has no method/.test(l)), []);

  // A reload starts from what was stored: the gold the purchase paid.
  const again = watchConsole(page);
  await page.reload();
  const launch = await again.waitFor(/ profile in \/profile\/: /);
  assert.match(launch, new RegExp(`gold ${paid},`), `the reloaded page has the purchase's gold: ${launch}`);
  await context.close();
});

test('the figures', () => {
  const weight = (name) => {
    const bytes = readFileSync(path.join(webDir, name));
    return { bytes: bytes.length, gzip: gzipSize(bytes) };
  };
  const wasm = weight('pellmoor.wasm'), data = weight('pellmoor.data'), js = weight('pellmoor.js');
  const kib = (n) => `${Math.round(n / 1024)} KiB`;
  console.log(`web figures: wasm ${kib(wasm.bytes)} (${kib(wasm.gzip)} gzip), data ${kib(data.bytes)} ` +
              `(${kib(data.gzip)} gzip), js ${kib(js.bytes)} (${kib(js.gzip)} gzip); first frame ` +
              `${Math.round(figures.firstFrameMs)} ms after navigation; replay ${figures.replaySeconds} s, ` +
              `mean frame ${figures.replayFrameMs?.toFixed(2)} ms unpaced, ${figures.pacedFrameMs?.toFixed(2)} ms ` +
              `paced (${figures.pacedFrames} frames)`);
  assert.ok(figures.firstFrameMs > 0);
});

function gzipSize(bytes) {
  return gzipSync(bytes, { level: 9 }).length;
}
