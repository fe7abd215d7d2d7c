// Plays a play script (the native grammar, engine/src/core/host.cpp) in the
// browser build, in headless Chromium made up as a phone: a 360 x 640 touch
// screen at a pixel ratio of 3, on a network throttled to 10 Mbit/s with
// 150 ms of latency, served by web/serve.py as a player's server would.
// Every tap is a touch on the screen at the object's centre; `restart` and
// `kill` reload the page, once every save is confirmed in IndexedDB;
// `key esc` is the browser's back gesture; `shot` saves the screen. Each
// shot is compared with the native headless build's shot of the same name.
//
// Around the script it checks what makes the page an app on a phone:
//   - the canvas draws at the phone's own pixels, the first tap starts the
//     sound, and a hidden page's sound is held until it is shown again;
//   - it can be installed: Chromium finds nothing against it, and the
//     manifest and icons are what a phone asks for;
//   - back at the title leaves the page;
//   - a second visit downloads nothing, and a reload with the server gone
//     still plays, with the saved progress;
//   - a new build takes over whole: its page, and only its cache.
// It prints how long the first and the second visit take to the game's first
// frame, and what each downloaded.
//
//   node play.mjs --site DIR --serve serve.py --script FILE --shots DIR [--reference DIR]
//
// Lines the browser cannot check the same way are refused rather than
// skipped, so a script means the same thing in both places. `make web-test`
// runs a copy beside the puppeteer-core it installs.
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['site', 'serve', 'script', 'shots']) {
  if (!args[need]) {
    console.error('usage: node play.mjs --site DIR --serve serve.py --script FILE --shots DIR [--reference DIR] ' +
                  `(missing --${need})`);
    process.exit(2);
  }
}
const site = resolve(args.site);
if (!existsSync(join(site, 'index.html'))) {
  console.error(`web-test: no browser build in ${site} (run make web)`);
  process.exit(2);
}

// How long the game may take to reach a state before the line fails: the
// frames of a software-rendered WebGL are slow, not this slow.
const kPatience = 60000;
const kFramesPerSecond = 20;  // a script's `wait` counts frames, as headless

// A phone on a middling mobile network.
const kNetwork = { download: 10e6 / 8, upload: 10e6 / 8, latency: 150 };

// web/serve.py on the site, as `make web-serve` runs it, keeping the
// requests it answers ("GET /escape.wasm" 200, or 304 for a copy still
// current). Started again on the same port (the same origin, so the same
// service worker and saves) after being stopped, or on another folder.
const server = {
  child: null, port: 0, log: [],
  async start(folder) {
    const child = spawn('python3', [resolve(args.serve), folder, String(this.port)], { stdio: ['ignore', 'pipe', 'pipe'] });
    this.child = child;
    let said = '';
    child.stderr.on('data', (d) => {
      said += d;
      for (const m of String(d).matchAll(/"GET (\S+) [^"]*" (\d{3})/g)) this.log.push({ path: m[1], status: Number(m[2]) });
    });
    const port = await new Promise((ok, no) => {
      let out = '';
      child.stdout.on('data', (d) => {
        out += d;
        const m = /localhost:(\d+)/.exec(out);
        if (m) ok(Number(m[1]));
      });
      child.on('exit', (code) => no(new Error(`web/serve.py stopped (status ${code}): ${said}`)));
    });
    this.port = port;
  },
  async stop() {
    if (!this.child) return;
    const child = this.child;
    this.child = null;
    const gone = new Promise((ok) => child.on('exit', ok));
    child.kill();
    await gone;
  },
  // What it answered since the last call.
  take() { const l = this.log; this.log = []; return l; },
};
await server.start(site);
// No adverts, as in a headless run.
const url = () => `http://127.0.0.1:${server.port}/index.html?ads=none`;

const profile = mkdtempSync(join(tmpdir(), 'escape-web-test-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  // WebGL in software (no GPU here); no sandbox when run as root.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
});

let status = 0;
const problems = [];
let page = null;
// What the open page took from the network, in bytes as sent (packed):
// responses a service worker answered cost nothing.
let downloaded = 0;

async function openPage() {
  page = await browser.newPage();
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Mobile) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
    viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  await page.emulateNetworkConditions(kNetwork);
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(String(e)));
  const cdp = await page.createCDPSession();
  const fromWorker = new Set();
  cdp.on('Network.responseReceived', (e) => { if (e.response.fromServiceWorker) fromWorker.add(e.requestId); });
  cdp.on('Network.loadingFinished', (e) => { if (!fromWorker.has(e.requestId)) downloaded += e.encodedDataLength; });
  await cdp.send('Network.enable');
  return cdp;
}

const started = async () => {
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._escape_frames() > 0,
                             { timeout: kPatience, polling: 10 });
};
// A visit from the address to the game's first frame: how long it took and
// what it downloaded on the way.
async function visit(how) {
  downloaded = 0;
  const t0 = Date.now();
  await how();
  await started();
  return { ms: Date.now() - t0, bytes: downloaded };
}
const frames = () => page.evaluate(() => Module._escape_frames());
const framesPast = async (n) => {
  const target = (await frames()) + n;
  await page.waitForFunction((t) => Module._escape_frames() >= t, { timeout: kPatience, polling: 50 }, target);
};
const locate = (path) => page.evaluate((p) => Module.ccall('escape_locate', 'string', ['string'], [p]), path);
const soundState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state
                                                                                     : 'missing');
const storeHolds = (key) => page.evaluate((k) => Module.ccall('escape_store', 'number', ['string'], [k]), key);
const megabytes = (n) => `${(n / 1e6).toFixed(2)} MB`;
const expect = (ok, why) => { if (!ok) throw new Error(why); };

try {
  await openPage();
  // The visit starts from another page, which back at the title returns to.
  await page.goto('about:blank');
  const first = await visit(() => page.goto(url()));
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  if (canvas[0] !== 1080 || canvas[1] !== 1920)
    throw new Error(`the canvas draws ${canvas[0]} x ${canvas[1]} pixels, not the phone's 1080 x 1920`);

  const lines = readFileSync(args.script, 'utf8').split('\n');
  let soundChecked = false;
  let confirmed = 0;
  for (let i = 0; i < lines.length; ++i) {
    const line = lines[i].replace(/#.*/, '').trim();
    if (!line) continue;
    const [verb, arg, ...more] = line.split(/\s+/);
    const rest = more.join(' ');
    const where = `${args.script}:${i + 1}`;
    const fail = (why) => { throw new Error(`${where}: ${why}`); };
    if (verb === 'tap') {
      // Taps wait for the object to be reachable, as a player waits for
      // the screen, then touch its centre.
      let found = '';
      const until = Date.now() + kPatience;
      while (!(found = await locate(arg)).startsWith('ready') && Date.now() < until) await framesPast(1);
      if (!found.startsWith('ready')) fail(`cannot tap ${arg}: ${found.replace(/^not: /, '')}`);
      if (!soundChecked) {
        // Headless Chromium lets sound start unasked; a phone's browser
        // holds it until the player's first gesture, which this stands for.
        await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext, { timeout: 5000 })
          .catch(() => fail('the game opened no sound before the first tap'));
        await page.evaluate(() => Module.SDL2.audioContext.suspend());
      }
      const [, x, y] = found.split(' ').map(Number);
      const box = await page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        return { left: r.left, top: r.top, ratio: Module.canvas.width / r.width };
      });
      await page.touchscreen.tap(box.left + x / box.ratio, box.top + y / box.ratio);
      await framesPast(2);
      if (!soundChecked) {
        // The first tap is a gesture: the page starts the sound with it.
        await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
                                          Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
          .catch(async () => fail('the sound did not start with the first tap (its audio context is ' +
            `${await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'missing')})`));
        soundChecked = true;
      }
    } else if (verb === 'wait') {
      await framesPast(Math.round(Number(arg) * kFramesPerSecond));
    } else if (verb === 'expect' && (arg === 'shown' || arg === 'hidden')) {
      const shown = await page.evaluate((p) => Module.ccall('escape_shown', 'number', ['string'], [p]), rest);
      if (shown < 0) fail(`no object '${rest}'`);
      if ((shown === 1) !== (arg === 'shown')) fail(`expected ${rest} to be ${arg}`);
    } else if (verb === 'expect' && arg === 'store') {
      const [key, want] = rest.split(/\s+/);
      const got = await page.evaluate((k) => Module.ccall('escape_store', 'number', ['string'], [k]), key);
      if (got !== Number(want)) fail(`expected ${key} = ${want}, found ${got}`);
    } else if (verb === 'key' && arg === 'esc') {
      await page.evaluate(() => history.back());
      await framesPast(2);
    } else if (verb === 'restart' || verb === 'kill') {
      // Only a save IndexedDB has confirmed may be counted on.
      await page.waitForFunction(() => !Module.escapeSaves.running &&
                                        Module.escapeSaves.confirmed === Module.escapeSaves.asked,
                                 { timeout: kPatience })
        .catch(() => fail(`saves not confirmed in IndexedDB: ${problems.join('; ') || 'no answer'}`));
      confirmed += await page.evaluate(() => Module.escapeSaves.confirmed);
      await page.reload();
      await started();
    } else if (verb === 'shot') {
      await framesPast(2);
      mkdirSync(args.shots, { recursive: true });
      writeFileSync(join(args.shots, arg), await page.screenshot({ type: 'png' }));
    } else {
      fail(`the browser test cannot play '${line}'`);
    }
  }
  confirmed += await page.evaluate(() => Module.escapeSaves.confirmed);
  console.log(`played ${args.script} in the browser: ${confirmed} saves confirmed in IndexedDB`);
  if (args.reference) status = await compareShots(page, lines) ? status : 1;

  await checkHiddenSound();
  await checkInstallable();
  await checkBackLeaves();

  // The worker must hold the whole build before the second visit counts.
  await page.goto(url());
  await started();
  await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: kPatience })
    .catch(() => { throw new Error('no service worker took the page after the first visit'); });
  await page.close();
  server.take();
  await openPage();
  const second = await visit(() => page.goto(url()));
  const asked = server.take().filter((r) => r.status !== 304);
  expect(second.bytes < 20000 && asked.length === 0,
         `the second visit downloaded ${second.bytes} bytes` +
         (asked.length ? `; the server sent ${asked.map((r) => `${r.path} (${r.status})`).join(', ')}` : ''));
  console.log(`first visit: first game frame after ${first.ms} ms, ${megabytes(first.bytes)} downloaded ` +
              `(10 Mbit/s, 150 ms)`);
  console.log(`second visit: first game frame after ${second.ms} ms, ${second.bytes} bytes downloaded ` +
              '(the aim: within 500 ms, nothing downloaded)');

  await checkOffline();
  await checkNewBuild();
  if (problems.length) {
    console.error(`web-test: the page reported:\n  ${problems.join('\n  ')}`);
    status = 1;
  }
} catch (e) {
  console.error(`web-test: ${e.message}`);
  if (problems.length) console.error(`the page reported:\n  ${problems.join('\n  ')}`);
  status = 1;
} finally {
  await browser.close();
  await server.stop();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(status);

// A hidden page (another tab in front, the phone's home screen) holds its
// sound, and gives it back when shown again.
async function checkHiddenSound() {
  expect(await soundState() === 'running', `the sound is ${await soundState()} before the page is hidden`);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, { timeout: 5000 })
    .catch(() => { throw new Error('the page did not become hidden behind another tab'); });
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', { timeout: 5000 })
    .catch(async () => { throw new Error(`a hidden page's sound is ${await soundState()}, not suspended`); });
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => !document.hidden && Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
    .catch(async () => { throw new Error(`the sound is ${await soundState()} after the page came back`); });
  console.log('hidden page: its sound was suspended, and resumed on its return');
}

// What "add to home screen" needs: Chromium's own verdict, then the
// manifest's fields and every icon it names, loaded and measured.
async function checkInstallable() {
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  expect(installabilityErrors.length === 0, 'Chromium would not install the page: ' +
         installabilityErrors.map((e) => e.errorId).join(', '));
  const { errors, data } = await cdp.send('Page.getAppManifest');
  expect(data && errors.length === 0, `the manifest: ${errors.map((e) => e.message).join('; ') || 'none found'}`);
  const manifest = JSON.parse(data);
  const page_ = await page.evaluate(() => ({
    theme: document.querySelector('meta[name=theme-color]').content,
    ground: getComputedStyle(document.body).backgroundColor,
    touchIcon: (document.querySelector('link[rel=apple-touch-icon]') || {}).href,
  }));
  const rgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
  expect(manifest.name && manifest.short_name, 'the manifest wants a name and a short name');
  expect(['fullscreen', 'standalone'].includes(manifest.display), `the manifest's display is ${manifest.display}`);
  expect(manifest.orientation === 'portrait', `the manifest's orientation is ${manifest.orientation}`);
  expect(manifest.theme_color.toLowerCase() === page_.theme.toLowerCase(),
         `the manifest's theme colour ${manifest.theme_color} is not the page's ${page_.theme}`);
  expect(rgb(manifest.background_color) === page_.ground,
         `the manifest's background ${manifest.background_color} is not the page's ${page_.ground}`);
  expect(page_.touchIcon, 'the page names no apple-touch-icon');
  const icons = manifest.icons.filter((i) => i.type === 'image/png')
    .map((i) => ({ src: new URL(i.src, page.url()).href, size: i.sizes, purpose: i.purpose || 'any' }));
  icons.push({ src: page_.touchIcon, size: '180x180', purpose: 'apple-touch-icon' });
  for (const want of ['192x192', '512x512'])
    expect(icons.some((i) => i.size === want && i.purpose.includes('any')), `no ${want} PNG icon`);
  for (const icon of icons) {
    const got = await page.evaluate(async (src) => {
      const r = await fetch(src);
      const type = r.headers.get('Content-Type');
      const img = new Image();
      img.src = URL.createObjectURL(await r.blob());
      try { await img.decode(); } catch (e) { return { type, size: 'undecodable' }; }
      return { type, size: `${img.naturalWidth}x${img.naturalHeight}` };
    }, icon.src);
    expect(got.type === 'image/png' && got.size === icon.size,
           `${icon.src}: ${got.type}, ${got.size}, where the page says a ${icon.size} PNG`);
  }
  console.log(`installable: ${manifest.display}, ${manifest.orientation}, ${icons.length} PNG icons ` +
              `(${icons.map((i) => i.size).join(', ')})`);
}

// At the title the browser's back leaves the page, as a phone's Back leaves
// an app; in a room it stayed the game's (the script's `key esc` lines).
async function checkBackLeaves() {
  const title = await page.evaluate(() => Module.ccall('escape_shown', 'number', ['string'], ['Title']));
  expect(title === 1, 'the script should end at the title');
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => location.href === 'about:blank', { timeout: 10000 })
    .catch(() => { throw new Error(`back at the title stayed on ${page.url()}`); });
  console.log('back at the title: left the page');
}

// With the server gone, a reload still plays, and finds the saved progress.
async function checkOffline() {
  await server.stop();
  await page.reload();
  await started();
  const kept = await storeHolds('BioSave');
  expect(kept === 1, `offline, the saved progress reads BioSave = ${kept}`);
  console.log('offline: the page reloaded and played on from its save');
}

// A new build on the server: the page that starts next is still the old
// one (cache first), while the new worker fills a cache of its own; the
// page after that is wholly the new build's, and only its cache is left.
async function checkNewBuild() {
  const next = mkdtempSync(join(tmpdir(), 'escape-web-next-'));
  try {
    cpSync(site, next, { recursive: true });
    for (const f of ['index.html.gz', 'sw.js.gz']) rmSync(join(next, f), { force: true });
    writeFileSync(join(next, 'index.html'), readFileSync(join(next, 'index.html'), 'utf8')
      .replace('<head>', '<head>\n<meta name="escape-build" content="next">'));
    const sw = readFileSync(join(next, 'sw.js'), 'utf8');
    const before = /const kCache = '([^']+)'/.exec(sw)[1];
    writeFileSync(join(next, 'sw.js'), sw.replace(before, 'escape-nextbuild'));
    await server.start(next);
    const hasMarker = () => page.evaluate(() => !!document.querySelector('meta[name=escape-build]'));
    await page.reload();
    await started();
    expect(!(await hasMarker()), 'the page after a new build came from the server, not the kept copy');
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.waiting;
    }, { timeout: kPatience, polling: 200 })
      .catch(() => { throw new Error('the new build\'s worker did not get ready'); });
    await page.reload();
    await page.waitForFunction(() => !!document.querySelector('meta[name=escape-build]'), { timeout: kPatience })
      .catch(() => { throw new Error('the page after that was not the new build\'s'); });
    await started();
    const names = await page.evaluate(() => caches.keys());
    expect(names.length === 1 && names[0] === 'escape-nextbuild',
           `the caches after the new build took over: ${names.join(', ')} (was ${before})`);
    console.log(`new build: its worker took over on the next start, and ${before} was dropped whole`);
  } finally {
    rmSync(next, { recursive: true, force: true });
  }
}

// The browser draws with WebGL, the native build in software: edges and
// scaled pictures may round differently, so a pixel may be off by a little,
// and a few by more where antialiased edges fall. The binoculars left on
// the wall instead of in the item bar change 3 % of the pixels; the two
// builds' shots of the same screen differ in almost none.
async function compareShots(page, lines) {
  let ok = true;
  for (const line of lines) {
    const m = /^\s*shot\s+(\S+)/.exec(line);
    if (!m) continue;
    const png = (dir) => 'data:image/png;base64,' + readFileSync(join(dir, m[1])).toString('base64');
    const r = await page.evaluate(async (a, b) => {
      const pixels = async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        const c = new OffscreenCanvas(img.width, img.height);
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, img.width, img.height);
      };
      const [x, y] = [await pixels(a), await pixels(b)];
      if (x.width !== y.width || x.height !== y.height)
        return { size: `${x.width} x ${x.height} against ${y.width} x ${y.height}` };
      let off = 0, total = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        let worst = 0;
        for (let k = 0; k < 3; ++k) worst = Math.max(worst, Math.abs(x.data[i + k] - y.data[i + k]));
        total += worst;
        if (worst > 48) ++off;
      }
      const n = x.width * x.height;
      return { off: off / n, mean: total / n };
    }, png(args.shots), png(args.reference));
    if (r.size) {
      console.error(`web-test: ${m[1]}: the browser's shot is ${r.size} pixels`);
      ok = false;
      continue;
    }
    const fine = r.off <= 0.0025 && r.mean <= 1;
    console.log(`${m[1]}: ${(100 * r.off).toFixed(3)} % of pixels differ by more than 48, mean difference ` +
                `${r.mean.toFixed(2)} (at most 0.25 % and 1): ${fine ? 'alike' : 'DIFFERENT'}`);
    ok = ok && fine;
  }
  return ok;
}
