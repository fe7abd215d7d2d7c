// Plays a play script (the native grammar, engine/src/core/host.cpp) in the
// browser build, in headless Chromium made up as a phone: a 360 x 640 touch
// screen at a pixel ratio of 3. Every tap is a touch on the screen at the
// object's centre; `restart` and `kill` reload the page, once every save
// is confirmed in IndexedDB; `key esc` is the browser's back gesture; `shot`
// saves the screen. On the way it checks that the canvas draws at the
// phone's own pixels and that the first tap starts the sound. Then each shot
// is compared with the native headless build's shot of the same name.
//
//   node play.mjs --site DIR --script FILE --shots DIR [--reference DIR]
//
// Lines the browser cannot check the same way are refused rather than
// skipped, so a script means the same thing in both places. `make web-test`
// runs a copy beside the puppeteer-core it installs.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['site', 'script', 'shots']) {
  if (!args[need]) {
    console.error(`usage: node play.mjs --site DIR --script FILE --shots DIR [--reference DIR] (missing --${need})`);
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

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
                '.data': 'application/octet-stream' };
const server = createServer((req, res) => {
  const path = join(site, decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+$/, '/index.html'));
  if (!path.startsWith(site) || !existsSync(path)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  res.end(readFileSync(path));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
// No adverts, as in a headless run.
const url = `http://127.0.0.1:${server.address().port}/index.html?ads=none`;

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
try {
  const page = await browser.newPage();
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Mobile) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
    viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(String(e)));

  const started = async () => {
    await page.waitForFunction(() => window.Module && Module.calledRun && Module._escape_frames() > 0,
                               { timeout: kPatience });
  };
  const frames = () => page.evaluate(() => Module._escape_frames());
  const framesPast = async (n) => {
    const target = (await frames()) + n;
    await page.waitForFunction((t) => Module._escape_frames() >= t, { timeout: kPatience, polling: 50 }, target);
  };
  const locate = (path) => page.evaluate((p) => Module.ccall('escape_locate', 'string', ['string'], [p]), path);

  await page.goto(url);
  await started();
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
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(status);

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
