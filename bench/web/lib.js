// What the browser measurements share: the site served on 127.0.0.1 by Python's plain server,
// Debian's chromium headless with WebGL 2 on SwiftShader, and a phone's screen.
'use strict';
const { spawn } = require('child_process');
const net = require('net');
const path = require('path');
const puppeteer = require('puppeteer-core');

const repo = path.resolve(__dirname, '..', '..');
const siteDir = process.env.TC_WEB_SITE || path.join(repo, 'build', 'web', 'site');

// The phone the game is made for, held in landscape.
const phone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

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
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1'], {
    cwd: siteDir,
    stdio: 'ignore',
  });
  // Wait until it answers.
  for (let i = 0; i < 100; ++i) {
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

// Headless chromium with WebGL 2 through ANGLE on SwiftShader. `uncapped` lifts the 60 Hz
// frame limit, so the page's frames run as fast as the game draws them.
async function launch({ uncapped = false } = {}) {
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
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    userDataDir: process.env.TC_WEB_PROFILE || undefined,
  });
}

async function openPage(browser, url, { viewport = phone, onConsole } = {}) {
  const page = await browser.newPage();
  await page.emulate({
    viewport,
    userAgent:
      'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/124.0 Mobile Safari/537.36',
  });
  if (onConsole) page.on('console', (m) => onConsole(m.type(), m.text()));
  page.on('pageerror', (e) => onConsole && onConsole('pageerror', String(e)));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

module.exports = { repo, siteDir, phone, serve, launch, openPage };
