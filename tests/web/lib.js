// What the browser tests and measurements share: the site served on 127.0.0.1 by Python's plain
// server, Debian's chromium headless with WebGL 2 on SwiftShader, a phone's screen held in
// landscape, the game's script run through the page, and real touches.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const repo = path.resolve(__dirname, '..', '..');
const siteDir = process.env.TC_WEB_SITE || path.join(repo, 'build', 'web', 'site');

// The phone the game is made for, held in landscape.
const phone = {
  width: 915,
  height: 412,
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
  isLandscape: true,
};
const phoneAgent =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/124.0 Mobile Safari/537.36';

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

async function serve() {
  if (!fs.existsSync(path.join(siteDir, 'tarmac-comet.wasm'))) {
    throw new Error(`no browser build in ${siteDir} (cmake --preset web && cmake --build --preset web)`);
  }
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1'], {
    cwd: siteDir,
    stdio: 'ignore',
  });
  for (let i = 0; i < 200; ++i) {
    const up = await new Promise((resolve) => {
      const c = net.connect(port, '127.0.0.1', () => {
        c.end();
        resolve(true);
      });
      c.on('error', () => resolve(false));
    });
    if (up) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

// Headless chromium with WebGL 2 through ANGLE on SwiftShader, on a profile of its own (so
// the storage a test leaves is its own). `uncapped` lifts the 60 Hz frame limit.
async function launch({ uncapped = false, profile } = {}) {
  const args = [
    '--headless=new',
    '--no-sandbox',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--use-gl=angle',
    '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required',
  ];
  if (uncapped) args.push('--disable-frame-rate-limit', '--disable-gpu-vsync');
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'tc-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    userDataDir,
  });
  if (!profile) {
    // The profile goes once the browser process has ended (close waits for that).
    const close = browser.close.bind(browser);
    browser.close = async () => {
      await close();
      fs.rmSync(userDataDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    };
  }
  return browser;
}

// A page of the game as a phone opens it. Everything it prints is kept in `page.tc.lines`
// ({type, text}); errors (console errors, uncaught exceptions) also in `page.tc.errors`.
// `beforeLoad(page)` runs before the page loads (to change what the page will find).
async function openPage(browser, url, { viewport = phone, onConsole, beforeLoad } = {}) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: phoneAgent });
  if (beforeLoad) await beforeLoad(page);
  page.tc = { lines: [], errors: [] };
  page.on('console', (m) => {
    const entry = { type: m.type(), text: m.text() };
    page.tc.lines.push(entry);
    if (entry.type === 'error') page.tc.errors.push(entry.text);
    if (onConsole) onConsole(entry.type, entry.text);
  });
  page.on('pageerror', (e) => {
    page.tc.errors.push(String(e));
    if (onConsole) onConsole('pageerror', String(e));
  });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// Waits until the game's loop runs and takes script lines from the page, and until the
// address's own script (?script=) has ended, so that its last line is not taken for the end of
// the next one.
async function gameReady(page, timeout = 60000) {
  await page.waitForFunction(() => window.Module && window.Module.calledRun && window.tarmacComet, {
    timeout,
  });
  if (!new URL(page.url()).searchParams.has('script')) return;
  const deadline = Date.now() + timeout;
  while (!page.tc.lines.some((l) => /^script: exit status \d+$/.test(l.text))) {
    if (Date.now() > deadline) throw new Error("the address's script did not end");
    await new Promise((r) => setTimeout(r, 20));
  }
}

// Runs lines of the game's script in the page and resolves with what they printed (the
// lines before `script: exit status N`) and N.
async function script(page, text, timeout = 60000) {
  const from = page.tc.lines.length;
  await page.evaluate((t) => window.tarmacComet.script(t), text);
  const deadline = Date.now() + timeout;
  for (;;) {
    for (let i = from; i < page.tc.lines.length; ++i) {
      const m = /^script: exit status (\d+)$/.exec(page.tc.lines[i].text);
      if (m) {
        const out = page.tc.lines.slice(from, i).map((l) => l.text);
        return { status: Number(m[1]), out, all: page.tc.lines.slice(from, i + 1) };
      }
    }
    if (Date.now() > deadline) throw new Error(`script did not end: ${text}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// `get TARGET` through the page: the value as text.
async function get(page, target) {
  const r = await script(page, `get ${target}`);
  const line = r.out.find((l) => l.startsWith(`${target}=`));
  if (line === undefined) throw new Error(`no value for ${target}: ${r.out.join(' | ')}`);
  return line.slice(target.length + 1);
}

// Polls `get TARGET` until `accept(value)` holds.
async function waitFor(page, target, accept, timeout = 30000) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    last = await get(page, target);
    if (accept(last)) return last;
    if (Date.now() > deadline) throw new Error(`${target} stayed ${last}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Where an object of the game is on the page, in CSS pixels (the game's `at:` target).
async function where(page, name) {
  const v = await get(page, `at:${name}`);
  const [fx, fy] = v.split(' ').map(Number);
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  return { x: rect.x + fx * rect.w, y: rect.y + fy * rect.h };
}

// Real touches through the browser's input: several fingers can be held at once.
class Fingers {
  constructor(page) {
    this.page = page;
    this.down = new Map();
    this.nextId = 1;
  }
  async session() {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
    return this.cdp;
  }
  points() {
    return [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
  }
  // Puts a finger down at a point; returns its id.
  async start(p) {
    const id = this.nextId++;
    this.down.set(id, { x: p.x, y: p.y });
    await (await this.session()).send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
    return id;
  }
  async move(id, p) {
    this.down.set(id, { x: p.x, y: p.y });
    await (await this.session()).send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  async end(id) {
    this.down.delete(id);
    await (await this.session()).send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }
  // A tap: down, a few frames, up.
  async tap(p) {
    const id = await this.start(p);
    await new Promise((r) => setTimeout(r, 120));
    await this.end(id);
  }
}

// Taps the game's object of that name (a UI element, or a world object as `tap` aims).
async function tapObject(page, name) {
  const p = await where(page, name);
  const f = new Fingers(page);
  await f.tap(p);
  return p;
}

// The site served and one browser for a test file's tests: started before the first, closed
// after the last (the browser's profile goes with it).
function servedBrowser(options = {}) {
  const test = require('node:test');
  const site = { server: null, browser: null };
  test.before(async () => {
    site.server = await serve();
    site.browser = await launch(options);
  });
  test.after(async () => {
    if (site.browser) await site.browser.close();
    if (site.server) site.server.stop();
  });
  return site;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

module.exports = {
  repo,
  siteDir,
  phone,
  phoneAgent,
  serve,
  launch,
  servedBrowser,
  openPage,
  gameReady,
  script,
  get,
  waitFor,
  where,
  Fingers,
  tapObject,
  sleep,
};
