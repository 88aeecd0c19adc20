// The web client end to end: a real toffola-server serves the built page, the system's headless
// Chromium opens it as a phone (touch, upright), a player signs up, verifies by the mailed link,
// signs in, plays level 1 to a win with touches (heard through WebAudio, the win's dimming over
// the whole canvas upright and sideways), sees the frontier on the map, reloads and is still
// signed in. Also: the page turned sideways; the pages for a browser without WebAssembly or
// storage; the server gone after the page was served, where a guest wins level 1 and finds the
// progress after a reload; and the page's storage full, which the game tells while losing
// nothing. Screenshots go to --shots; figures are printed as JSON lines.
//
// node page_e2e.mjs --server BIN --web-root DIR --shots DIR
// Exit status 77 (skipped) when the page is not built, Chromium is missing or puppeteer-core is
// not installed (npm ci in this folder).

import { spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';

const kSkip = 77;
const kChromium = process.env.TOFFOLA_CHROMIUM || '/usr/bin/chromium';
const kBound = 120_000;  // every wait on the page is bounded by this (ms)
const kBackground = [38, 22, 66];  // the level screen's plain background

function argument(name) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : undefined;
}
function skip(why) {
  console.log('SKIPPED: ' + why);
  process.exit(kSkip);
}
function figure(name, value, unit) {
  console.log(JSON.stringify({ figure: name, value: Number(value.toFixed(2)), unit }));
}

const serverBinary = argument('--server');
const webRoot = argument('--web-root');
const shots = argument('--shots');
if (!webRoot || !fs.existsSync(path.join(webRoot, 'toffola.wasm')))
  skip('the web client is not built (emcc: apt-get install emscripten; cmake --preset web && ' +
       'cmake --build --preset web)');
if (!fs.existsSync(kChromium)) skip('no Chromium at ' + kChromium + ' (apt-get install chromium)');
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch (e) {
  skip('puppeteer-core is not installed (npm ci in tests/web)');
}
if (shots) fs.mkdirSync(shots, { recursive: true });

// --- the server ---------------------------------------------------------------------------
const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'toffola-web-e2e-'));
// A fresh shared secret, as a local set-up has: the page signs with it only if it read the
// server's settings, else every request of the test is refused.
const secret = crypto.randomBytes(16).toString('hex');
const settingsFile = dataDir + '-settings.json';
fs.writeFileSync(settingsFile, JSON.stringify({ SecretKey: secret }), { mode: 0o600 });
const server = spawn(serverBinary, ['--port', '0', '--data-dir', dataDir, '--web-root', webRoot,
                                    '--secret-key', secret, '--web-settings', settingsFile],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const origin = await new Promise((resolve, reject) => {
  let text = '';
  const timer = setTimeout(() => reject(new Error('the server did not start')), 20_000);
  server.stdout.on('data', (chunk) => {
    text += chunk;
    const m = /listening on (\S+):(\d+)/.exec(text);
    if (m) {
      clearTimeout(timer);
      resolve(`http://127.0.0.1:${m[2]}/`);
    }
  });
  server.on('exit', () => reject(new Error('the server ended at start')));
});

let browser;
let failed = false;
let refusedRequests = 0;
function check(condition, what) {
  if (!condition) {
    failed = true;
    console.error('FAILED: ' + what);
  } else {
    console.log('ok: ' + what);
  }
}

const upright = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const sideways = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                   isLandscape: true };

async function shoot(page, name) {
  if (!shots) return;
  const file = path.join(shots, name);
  await page.screenshot({ path: file });
  console.log('screenshot: ' + file);
}

// --- the page as a player sees it -------------------------------------------------------------
class Phone {
  constructor(page) { this.page = page; }

  probe(what, ...args) {
    return this.page.evaluate((w, a) => Module.toffolaPage.probe(w, ...a), what, args);
  }
  // Runs `test` on the page's state until it holds; the state.
  async until(what, test) {
    const handle = await this.page.waitForFunction(
      `(() => { const s = Module.toffolaPage.probe('state'); return (${test})(s) ? s : null; })()`,
      { timeout: kBound, polling: 50 });
    return handle.jsonValue();
  }
  // Waits for the object at `objectPath` to show (and, with `ready`, to take touches) and
  // returns its place on the canvas (canvas pixels) turned into page coordinates (CSS pixels).
  async find(objectPath, ready = false) {
    const handle = await this.page.waitForFunction(
      (p, r) => {
        const at = Module.toffolaPage.probe('locate', p);
        if (!at || (r && at.interactable === false)) return null;
        const canvas = document.getElementById('game');
        const box = canvas.getBoundingClientRect();
        return { x: box.left + at.x * box.width / canvas.width,
                 y: box.top + at.y * box.height / canvas.height,
                 scale: box.width / canvas.width };
      },
      { timeout: kBound, polling: 50 }, objectPath, ready);
    return handle.jsonValue();
  }
  async tap(objectPath, ready = false) {
    const at = await this.find(objectPath, ready);
    await this.page.touchscreen.tap(at.x, at.y);
    await this.frames(3);
  }
  async type(objectPath, text) {
    await this.tap(objectPath);
    await this.page.keyboard.type(text);
    await this.frames(2);
  }
  // The text of the label at `objectPath`, or null.
  text(objectPath) { return this.probe('text', objectPath); }
  // Lets the page draw `n` frames.
  frames(n) {
    return this.page.evaluate((count) => new Promise((resolve) => {
      let left = count;
      const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }), n);
  }
  // A swipe from the square (col, row) half a square toward `direction` (x right, y up).
  async swipe(col, row, direction) {
    const square = await this.probe('square', col, row);
    const canvas = await this.page.evaluate(() => {
      const c = document.getElementById('game');
      const b = c.getBoundingClientRect();
      return { left: b.left, top: b.top, scale: b.width / c.width };
    });
    const x = canvas.left + square.x * canvas.scale, y = canvas.top + square.y * canvas.scale;
    const reach = square.size * canvas.scale * 0.6;
    const toX = x + direction[0] * reach, toY = y - direction[1] * reach;
    await this.page.touchscreen.touchStart(x, y);
    await this.frames(2);
    for (let i = 1; i <= 4; ++i) {
      await this.page.touchscreen.touchMove(x + (toX - x) * i / 4, y + (toY - y) * i / 4);
      await this.frames(1);
    }
    await this.page.touchscreen.touchEnd();
    await this.frames(2);
  }
}

async function openPhone(viewport, context = browser) {
  const page = await context.newPage();
  await page.emulate({ viewport, userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0 Mobile Safari/537.36' });
  page.on('pageerror', (e) => console.error('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() !== 'error') return;
    // Once the server is stopped every request of the game fails so: counted, not listed.
    if (m.text().includes('ERR_CONNECTION_REFUSED')) ++refusedRequests;
    else console.error('console: ' + m.text());
  });
  return page;
}

async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.toffolaPage &&
                                    Module.toffolaPage.firstFrameAt() !== null,
                             { timeout: kBound, polling: 20 });
  return page.evaluate(() => Module.toffolaPage.firstFrameAt());
}

function verifyLink() {
  const outbox = path.join(dataDir, 'outbox');
  for (const file of fs.existsSync(outbox) ? fs.readdirSync(outbox) : []) {
    const m = /http:\/\/\S+kt_Verify\.php\?key=\w+/.exec(fs.readFileSync(path.join(outbox, file),
                                                                        'utf8'));
    if (m) return m[0];
  }
  return null;
}

const kAdvertClose = 'CanvasAds/HouseAd/Card/Close';
const kPlaying = ['Playing', 'Tutorial'];

// From the map: level 1 opened and played to a win by swipes on the hint's moves, closing the
// interstitial whenever it comes over the board, as a player does. The frame times from each
// swap until the board settled, and the moves made.
async function playLevelOne(phone, levelShot, cascadeShot) {
  await phone.tap('Level_1');
  await phone.tap('MenuPlay/Image/Play');
  await phone.find('Limit');
  await phone.until('playing', (s) => ['Playing', 'Tutorial'].includes(s.gameState));
  await phone.frames(30);
  let moves = 0;
  let frameTimes = [];
  let shotTaken = false;
  for (let turns = 0; turns < 200; ++turns) {
    if (await phone.probe('locate', kAdvertClose)) {
      await phone.tap(kAdvertClose);
      continue;
    }
    const state = await phone.probe('state');
    if (!kPlaying.includes(state.gameState)) break;
    const hint = await phone.probe('hint');
    if (!hint) {
      await phone.frames(10);
      continue;
    }
    if (!shotTaken) {
      await shoot(phone.page, levelShot);
      shotTaken = true;
    }
    const before = await phone.page.evaluate(() => Module.toffolaPage.frameTimes.length);
    await phone.swipe(hint.tip[0], hint.tip[1], hint.direction);
    // The cascade's frames: from the swap until the board settles.
    await phone.frames(40);
    frameTimes = frameTimes.concat(await phone.page.evaluate(
      (from) => Module.toffolaPage.frameTimes.slice(from), before));
    if (moves++ === 0) await shoot(phone.page, cascadeShot);
  }
  await phone.until('won', (s) => ['Win', 'PreWinAnimations', 'WaitForPopup',
                                   'WaitAfterClose'].includes(s.gameState) ||
                                  s.popups.includes('MenuComplete'));
  return { moves, frameTimes };
}

// The canvas pixels just inside its four corners (top left, top right, bottom right, bottom
// left), as [r, g, b].
function cornerPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('game');
    const context = canvas.getContext('2d');
    const w = canvas.width, h = canvas.height;
    return [[1, 1], [w - 2, 1], [w - 2, h - 2], [1, h - 2]].map(([x, y]) =>
      Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
  });
}

// The level-complete popup's dimming lies over the whole canvas: the four corners (plain
// background in the level screen) show the same dimmed colour, darker than the background.
async function checkDimmedToTheEdges(page, phone, what) {
  await phone.frames(5);
  const corners = await cornerPixels(page);
  const same = corners.every((c) => c.every((v, i) => Math.abs(v - corners[0][i]) <= 1));
  const dark = corners[0].every((v, i) => v < kBackground[i]);
  check(same && dark, what + ': the dimming reaches every edge of the canvas (corners ' +
                      JSON.stringify(corners) + ')');
}

// Fills the page's localStorage until not one more character fits; the number of filler items.
function fillStorage(page) {
  return page.evaluate(() => {
    let n = 0;
    for (let size = 8 << 20; size >= 1;) {
      try {
        localStorage.setItem('filler-' + n, 'x'.repeat(size));
        ++n;
      } catch (e) {
        size >>= 1;
      }
    }
    return n;
  });
}
function emptyStorage(page, fillers) {
  return page.evaluate((n) => {
    for (let i = 0; i < n; ++i) localStorage.removeItem('filler-' + i);
  }, fillers);
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

try {
  browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });

  // The served files: compressed sizes as a phone's browser gets them.
  let total = 0;
  for (const file of ['index.html', 'toffola-page.js', 'toffola.js', 'toffola.wasm',
                      'toffola.data']) {
    const reply = await fetch(origin + file, { headers: { 'Accept-Encoding': 'gzip' } });
    const bytes = Number(reply.headers.get('content-length'));
    check(reply.status === 200, file + ' is served');
    total += bytes;
  }
  figure('page size, gzip', total / 1024 / 1024, 'MiB');

  const page = await openPhone(upright);
  const phone = new Phone(page);
  await page.goto(origin, { waitUntil: 'load' });
  figure('time to first frame', await waitForFirstFrame(page), 'ms');
  await phone.find('SignIn/SignInButton');
  await phone.frames(30);
  await shoot(page, 'web-signin-portrait.png');

  // Sign up, verify by the mailed link, sign in remembering the password.
  const password = 'Web-secret-Qw9';
  await phone.tap('SignIn/CreateAccount');
  await phone.type('SignUp/UserName', 'pocket');
  await phone.type('SignUp/NickName', 'Pocket Player');
  await phone.type('SignUp/Email', 'pocket@example.com');
  await phone.type('SignUp/Password', password);
  await phone.type('SignUp/RePassword', password);
  await phone.tap('SignUp/Register');
  await phone.find('Registered');
  let link = null;
  for (let i = 0; i < 200 && !link; ++i) {
    link = verifyLink();
    if (!link) await phone.frames(5);
  }
  check(link !== null, 'the verification mail is in the outbox');
  const verified = await (await fetch(link.replace(/^http:\/\/[^/]+\//, origin))).text();
  check(verified.includes('active'), 'the mailed link activates the account');
  await page.reload({ waitUntil: 'load' });
  await waitForFirstFrame(page);
  await phone.type('SignIn/UserName', 'pocket');
  await phone.type('SignIn/Password', password);
  await phone.tap('SignIn/Remember');
  await phone.tap('SignIn/SignInButton');
  await phone.find('Welcome/Play');
  let state = await phone.until('signed in', (s) => s.signedIn);
  check(state.login === 'pocket', 'signed in as the new player');
  await page.evaluate(() => Module.toffolaPage.vaultIdle());

  // The map, level 1, played to a win by touch.
  await phone.tap('Welcome/Play');
  await phone.tap('Daily/Image/Claim');
  await phone.frames(20);
  await shoot(page, 'web-map-portrait.png');
  const sound = () => page.evaluate(() => Module.toffolaPage.soundState());
  const quiet = await sound();
  const play = await playLevelOne(phone, 'web-level-portrait.png', 'web-cascade-portrait.png');
  check(true, 'level 1 won in ' + play.moves + ' moves');
  // Sound started with the first touch; the level's effects and its tune played.
  const heard = await sound();
  check(heard.context === 'running' && heard.music === 'music_game' &&
        heard.started > quiet.started + 1,
        'the level is heard (' + JSON.stringify(quiet) + ' then ' + JSON.stringify(heard) + ')');
  // The page hidden (the player switched to another app) is silent until shown again.
  const hide = async (hidden, expected) => {
    await page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await page.waitForFunction((e) => Module.toffolaPage.soundState().context === e,
                               { timeout: kBound, polling: 20 }, expected);
  };
  await hide(true, 'suspended');
  await hide(false, 'running');
  check(true, 'hidden, the page is silent; shown again it sounds');
  figure('frame time p95 mid-cascade', percentile(play.frameTimes, 0.95), 'ms');
  figure('frame time median mid-cascade', percentile(play.frameTimes, 0.5), 'ms');
  await phone.find('MenuComplete/Image/Next');
  await phone.frames(60);
  await shoot(page, 'web-win-portrait.png');
  await checkDimmedToTheEdges(page, phone, 'upright');
  // The phone turned with the popup open: laid out again, still dimmed to the edges.
  await page.setViewport(sideways);
  await phone.find('MenuComplete/Image/Next');
  await phone.frames(30);
  await shoot(page, 'web-win-landscape.png');
  await checkDimmedToTheEdges(page, phone, 'sideways');
  await page.setViewport(upright);

  // Reload: still signed in, and the map's frontier is level 2.
  await page.reload({ waitUntil: 'load' });
  await waitForFirstFrame(page);
  state = await phone.until('signed in again', (s) => s.signedIn);
  check(state.login === 'pocket', 'after a reload the player is signed in');
  await phone.tap('Welcome/Play');
  state = await phone.until('the map', (s) => s.frontier > 0);
  check(state.frontier === 2, 'the frontier on the map is level 2 (was ' + state.frontier + ')');
  await phone.frames(30);
  await shoot(page, 'web-map-frontier-portrait.png');
  const stored = await page.evaluate(() => JSON.stringify(Object.entries(localStorage)));
  check(!stored.includes(password), 'the password is nowhere in the page storage in clear');

  // Turned sideways: the same game, laid out for a wide screen.
  await page.setViewport(sideways);
  await phone.frames(30);
  await shoot(page, 'web-map-landscape.png');
  const wide = await page.evaluate(() => [document.getElementById('game').width,
                                          document.getElementById('game').height]);
  check(wide[0] > wide[1], 'the canvas turned with the phone (' + wide.join('x') + ')');
  await page.close();

  const sideway = await openPhone(sideways);
  const phone2 = new Phone(sideway);
  await sideway.goto(origin, { waitUntil: 'load' });
  await waitForFirstFrame(sideway);
  await phone2.find('Welcome/Play');
  await phone2.frames(30);
  await shoot(sideway, 'web-welcome-landscape.png');
  await sideway.close();

  // Browsers without WebAssembly or storage get a page that says so.
  for (const [name, script, words] of [
    ['web-no-webassembly.png', 'delete window.WebAssembly;', 'WebAssembly'],
    ['web-no-storage.png',
     'Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });',
     'storage'],
  ]) {
    const bare = await openPhone(upright);
    await bare.evaluateOnNewDocument(script);
    await bare.goto(origin, { waitUntil: 'load' });
    const text = await bare.$eval('#notice-text', (e) => e.textContent);
    check(text.includes(words), name + ' says: ' + text);
    await shoot(bare, name);
    await bare.close();
  }

  // The server goes away after the page was served (a fresh profile, so that no remembered
  // player signs in by itself): the page comes from the service worker's copy, the sign-in
  // screen ends its checks and offers guest play, and a guest wins level 1 on the device.
  const fresh = await browser.createBrowserContext();
  const offline = await openPhone(upright, fresh);
  await offline.goto(origin, { waitUntil: 'load' });
  await offline.evaluate(() => navigator.serviceWorker.ready);
  await offline.evaluate(() => new Promise((resolve) => {
    // The worker has every file once it controls the page.
    if (navigator.serviceWorker.controller) resolve();
    else navigator.serviceWorker.addEventListener('controllerchange', resolve);
  }));
  server.kill('SIGTERM');
  await new Promise((resolve) => server.on('exit', resolve));
  await offline.reload({ waitUntil: 'load' });
  await waitForFirstFrame(offline);
  const away = new Phone(offline);
  check(await away.find('SignIn/Guest'), 'offline, the page loads from its kept copy');
  await away.find('SignIn/Guest', true);
  await away.frames(10);
  await shoot(offline, 'web-offline-portrait.png');
  await away.tap('SignIn/Guest', true);
  let guest = await away.until('the map as a guest', (s) => s.scene === 'map' && s.frontier > 0);
  check(guest.guest && !guest.signedIn, 'offline, the player is in as a guest');
  const offlinePlay = await playLevelOne(away, 'web-offline-level-portrait.png',
                                         'web-offline-cascade-portrait.png');
  check(true, 'offline, the guest won level 1 in ' + offlinePlay.moves + ' moves');
  await away.find('MenuComplete/Image/Next');
  await away.frames(30);
  await shoot(offline, 'web-offline-win-portrait.png');

  // Loaded again, still without the server: the guest's progress is on the device.
  const asGuestAgain = async (what) => {
    await offline.reload({ waitUntil: 'load' });
    await waitForFirstFrame(offline);
    await away.tap('SignIn/Guest', true);
    return away.until(what, (s) => s.scene === 'map' && s.frontier > 0);
  };
  guest = await asGuestAgain('the map after a reload');
  check(guest.frontier === 2, 'after a reload offline, the guest\'s frontier is level 2 (was ' +
                              guest.frontier + ')');
  await away.frames(30);
  await shoot(offline, 'web-offline-map-frontier-portrait.png');

  // The browser's storage for the page fills up. A change the game saves (the colour-blind
  // set, in the settings) cannot be written: the game says so and what was saved stays as it
  // was. Room made again, the change goes out at the next save (the page's close).
  const kept = () => offline.evaluate(() => Object.fromEntries(
    Object.entries(localStorage).filter(([k]) => k.startsWith('toffola:'))));
  const before = await kept();
  const fillers = await fillStorage(offline);
  await away.tap('SettingsButton');
  await away.tap('Settings/Image/ItemSet');
  await away.find('kt_DataBase/SaveProblem');
  const notice = await away.text('kt_DataBase/SaveProblem/Text');
  check(/could not be saved on this device<\/b> \(the browser's storage for this page is full\)/
          .test(notice), 'a full storage is told to the player: ' + notice);
  await away.frames(10);
  await shoot(offline, 'web-storage-full-portrait.png');
  check(JSON.stringify(await kept()) === JSON.stringify(before),
        'the full storage left every saved item as it was');
  await emptyStorage(offline, fillers);
  guest = await asGuestAgain('the map after room was made');
  const prefs = JSON.parse((await kept())['toffola:/toffola/prefs.json'] || '{}');
  check(prefs.ints && prefs.ints.ItemSet === 1,
        'the setting refused by the full storage was written at the next save');
  check(guest.frontier === 2, 'the guest\'s frontier is still level 2 (was ' +
                              guest.frontier + ')');
  // Loaded with the storage full, the game still starts (it is full, not missing) and reads
  // what it holds.
  const again = await fillStorage(offline);
  guest = await asGuestAgain('the map with the storage full');
  check(guest.frontier === 2, 'with the storage full the game starts and the frontier is ' +
                              'level 2 (was ' + guest.frontier + ')');
  await emptyStorage(offline, again);
  await offline.close();
  await fresh.close();
} catch (e) {
  failed = true;
  console.error('FAILED: ' + (e && e.stack ? e.stack : e));
} finally {
  if (refusedRequests) console.log('note: ' + refusedRequests + ' requests found no server');
  if (browser) await browser.close();
  server.kill('SIGTERM');
  fs.rmSync(dataDir, { recursive: true, force: true });
  fs.rmSync(settingsFile, { force: true });
}
process.exit(failed ? 1 : 0);
