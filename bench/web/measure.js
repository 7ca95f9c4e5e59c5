// The browser build's figures: what a phone downloads (gzipped), how long from the page's
// start to its first drawn frame, and the ride's frame rate in headless chromium with
// SwiftShader, uncapped, at 915x412 and at a device pixel ratio of 2.625.
//
//   node bench/web/measure.js [--seconds S] [--json FILE]
//
// Budgets: wasm + js + data <= 4 MB gzipped; first frame <= 1.5 s on 127.0.0.1; the ride holds
// 60 frames a second at 915x412. The figures are printed; a budget missed is said, and makes
// the exit status 1.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { siteDir, phone, serve, launch, openPage } = require('../../tests/web/lib');

const argv = process.argv.slice(2);
const opt = (name, def) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : def;
};
const rideSeconds = Number(opt('--seconds', 10));
const jsonOut = opt('--json', null);

// Counts the page's frames and notes its first draw: the first WebGL draw call, and the end
// of the animation frame it was made in (when the picture goes to the screen).
const instrument = () => {
  const m = (window.__tcMeasure = { firstDraw: null, firstFrame: null, frames: 0, drawn: 0 });
  let drewThisFrame = false;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ['drawElements', 'drawArrays', 'drawElementsInstanced', 'drawArraysInstanced']) {
    const real = proto[name];
    proto[name] = function (...a) {
      if (m.firstDraw === null) m.firstDraw = performance.now();
      drewThisFrame = true;
      return real.apply(this, a);
    };
  }
  const realRaf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) =>
    realRaf((t) => {
      drewThisFrame = false;
      cb(t);
      m.frames++;
      if (drewThisFrame) {
        m.drawn++;
        if (m.firstFrame === null) m.firstFrame = performance.now();
      }
    });
};

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

async function firstFrame(server) {
  // A fresh browser each time: nothing cached, as a first visit.
  const times = [];
  for (let i = 0; i < 3; ++i) {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
      await page.evaluateOnNewDocument(instrument);
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction(() => window.__tcMeasure && window.__tcMeasure.firstFrame !== null, {
        timeout: 30000,
      });
      times.push(await page.evaluate(() => window.__tcMeasure.firstFrame));
    } finally {
      await browser.close();
    }
  }
  times.sort((a, b) => a - b);
  return { runs: times, median: times[1] };
}

async function rideFps(server, viewport) {
  const browser = await launch({ uncapped: true });
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    await page.evaluateOnNewDocument(instrument);
    // Straight into a ride with the autopilot on; the script ends and the ride goes on live.
    const script = encodeURIComponent('scene highWayGameplay;autopilot on');
    const errors = [];
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    await page.goto(`${server.url}?script=${script}`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.__tcMeasure && window.__tcMeasure.drawn > 30, {
      timeout: 60000,
    });
    // Two seconds to settle, then the count.
    await new Promise((r) => setTimeout(r, 2000));
    const a = await page.evaluate(() => ({ t: performance.now(), n: window.__tcMeasure.drawn }));
    await new Promise((r) => setTimeout(r, rideSeconds * 1000));
    const b = await page.evaluate(() => ({ t: performance.now(), n: window.__tcMeasure.drawn }));
    const size = await page.evaluate(() => [
      document.getElementById('canvas').width,
      document.getElementById('canvas').height,
    ]);
    return { fps: ((b.n - a.n) * 1000) / (b.t - a.t), canvas: size, errors };
  } finally {
    await browser.close();
  }
}

(async () => {
  const files = ['tarmac-comet.wasm', 'tarmac-comet.js', 'tarmac-comet.data'];
  const sizes = {};
  let total = 0;
  for (const f of files) {
    const p = path.join(siteDir, f);
    sizes[f] = { raw: fs.statSync(p).size, gzip: gzipSize(p) };
    total += sizes[f].gzip;
  }
  const server = await serve();
  let first;
  let flat;
  let dense;
  try {
    first = await firstFrame(server);
    flat = await rideFps(server, { ...phone, deviceScaleFactor: 1 });
    dense = await rideFps(server, phone);
  } finally {
    server.stop();
  }
  const mb = (n) => (n / (1024 * 1024)).toFixed(2) + ' MB';
  const out = {
    download: { files: sizes, gzipTotal: total },
    firstFrameMs: first,
    ride915x412: flat,
    rideDpr2625: dense,
  };
  console.log('download (gzip -9):');
  for (const f of files) console.log(`  ${f}: ${mb(sizes[f].raw)} -> ${mb(sizes[f].gzip)}`);
  console.log(`  total: ${mb(total)} (budget 4 MB)`);
  console.log(
    `first drawn frame: ${first.median.toFixed(0)} ms after the page starts (runs: ` +
      `${first.runs.map((t) => t.toFixed(0)).join(', ')}; budget 1500 ms)`,
  );
  console.log(`ride, 915x412 at DPR 1 (canvas ${flat.canvas.join('x')}): ${flat.fps.toFixed(1)} fps uncapped (must hold 60)`);
  console.log(`ride, 915x412 at DPR 2.625 (canvas ${dense.canvas.join('x')}): ${dense.fps.toFixed(1)} fps uncapped`);
  for (const e of [...flat.errors, ...dense.errors]) console.log(`console error: ${e}`);
  if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(out, null, 2) + '\n');
  let ok = true;
  if (total > 4 * 1024 * 1024) ok = console.log('over budget: download') || false;
  if (first.median > 1500) ok = console.log('over budget: first frame') || false;
  if (flat.fps < 60) ok = console.log('under budget: ride fps at 915x412') || false;
  process.exit(ok ? 0 : 1);
})().catch((e) => {
  console.error(e);
  process.exit(2);
});
