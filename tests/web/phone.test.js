// The browser build played as a phone plays it: Debian's chromium, headless, in landscape
// (915x412 CSS pixels, touch, 2.625 device pixels each), real touches through the browser's
// input, synthetic device motion, the page's own storage. The game's script (tarmacComet.script)
// reads its state; every action a player takes goes through the browser.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {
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
  phone,
} = require('./lib');

const site = servedBrowser();
let page;
const errors = [];

async function open(query = '') {
  if (page) {
    errors.push(...page.tc.errors);
    await page.close();
  }
  page = await openPage(site.browser, site.server.url + query);
  await gameReady(page);
  return page;
}

// The picture on the canvas, as the player sees it: how many distinct colours a coarse grid
// of its pixels has (a flat or black frame has one or two).
async function colours(p) {
  const png = await p.screenshot({ type: 'png' });
  const file = path.join(os.tmpdir(), `tc-shot-${process.pid}.png`);
  fs.writeFileSync(file, png);
  const seen = await p.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = 96;
    c.height = 48;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0, c.width, c.height);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const set = new Set();
    for (let i = 0; i < px.length; i += 4) set.add(((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4));
    return set.size;
  }, png.toString('base64'));
  fs.rmSync(file, { force: true });
  return seen;
}

test('boots to the consent question, and a tap on its answer opens the menu', async () => {
  await open();
  await waitFor(page, 'active:ConsentAccept', (v) => v === 'true', 40000);
  assert.ok((await colours(page)) > 8, 'the consent card is drawn');
  await tapObject(page, 'ConsentAccept');
  await waitFor(page, 'store:consent', (v) => v === '1');
  await waitFor(page, 'scene', (v) => v === 'MainMenu', 40000);
});

test('a ride started by touch through the menus; GAS held raises the speed and the score', async () => {
  await waitFor(page, 'active:Play', (v) => v === 'true', 20000);
  await tapObject(page, 'Play');
  await waitFor(page, 'active:Next', (v) => v === 'true', 20000);
  await tapObject(page, 'Next');
  await waitFor(page, 'active:ControlButtons', (v) => v === 'true');
  await tapObject(page, 'ControlButtons');
  await waitFor(page, 'store:ControlType', (v) => v === '2');
  await waitFor(page, 'active:twoway', (v) => v === 'true');
  await tapObject(page, 'twoway');
  await waitFor(page, 'scene', (v) => v === 'highWayGameplay', 40000);
  await waitFor(page, 'active:RaceButton', (v) => v === 'true', 20000);
  await sleep(500);

  const speed0 = Number(await get(page, 'GamePlayController.speed'));
  const fingers = new Fingers(page);
  const gas = await fingers.start(await where(page, 'RaceButton'));
  await waitFor(page, 'btnRace.throttleHeld', (v) => v === 'true', 5000);
  // A second finger on the road steers while GAS stays held.
  const steer = await fingers.start({ x: phone.width * 0.8, y: phone.height * 0.35 });
  await sleep(1500);
  assert.equal(await get(page, 'btnRace.throttleHeld'), 'true', 'GAS stays held by its finger');
  await fingers.end(steer);
  await sleep(1500);
  const speed1 = Number(await get(page, 'GamePlayController.speed'));
  const score1 = Number(await get(page, 'text:txtScore'));
  await fingers.end(gas);
  await waitFor(page, 'btnRace.throttleHeld', (v) => v === 'false', 5000);
  assert.ok(speed1 > speed0 + 20, `speed rose with GAS held: ${speed0} -> ${speed1}`);
  assert.ok(score1 > 0, `the score counts: ${score1}`);
  // A phone's dense canvas draws the world at three quarters (nothing chosen yet), stretched to
  // the canvas: the frame still shows the ride.
  assert.equal(await get(page, 'render.scale'), '0.75', 'the browser\'s own scale on a dense screen');
  assert.ok((await colours(page)) > 24, 'the ride is drawn, not a flat frame');
});

test('a hidden tab pauses the ride', async () => {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(200);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: false, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor(page, 'UIControl.Static.pauseflag', (v) => v === 'true', 5000);
  assert.equal(await get(page, 'time.scale'), '0');
});

test('tilt through the device motion steers the bike', async () => {
  // Tilt steering, a new ride.
  await open('?script=' + encodeURIComponent('store ControlType int 1;ads nofill;scene highWayGameplay'));
  await waitFor(page, 'scene', (v) => v === 'highWayGameplay', 40000);
  await waitFor(page, 'GamePlayController.speed', (v) => Number(v) > 0, 20000);
  await script(page, 'key down Up');
  const tilt = (side) =>
    page.evaluate((s) => {
      // The phone held in landscape (screen turned 90 degrees), its right side tipped down
      // (s = 1) or up (s = -1) by some 20 degrees.
      const g = 9.81;
      const e = new DeviceMotionEvent('devicemotion', {
        accelerationIncludingGravity: { x: g * Math.cos(0.35), y: s * g * Math.sin(0.35), z: 1.0 },
        interval: 16,
      });
      window.dispatchEvent(e);
    }, side);
  const lateral = async () => Number((await get(page, 'playerBIKEControl.thisPosition')).split(/[ ,]+/)[0]);
  await tilt(1);
  await sleep(1500);
  const right = await lateral();
  await tilt(-1);
  await sleep(2500);
  const left = await lateral();
  await script(page, 'key up Up');
  assert.ok(right > left + 1, `tipping right steers right of tipping left: ${right} vs ${left}`);
});

test('a reload keeps the coins a run credited', async () => {
  const coins = (v) => (v === 'absent' ? 0 : Number(v));
  const before = coins(await get(page, 'store:TotalCoins'));
  // Out of fuel: the run ends and its tally credits the wallet. The script reports only once
  // the browser's storage holds the write.
  await script(page, 'key down Up\nseconds 2\nset playerBIKEControl.bikeFuel 0');
  await waitFor(page, 'active:gameEndMenu', (v) => v === 'true', 40000);
  const credited = coins(await waitFor(page, 'store:TotalCoins', (v) => coins(v) > before, 20000));
  assert.ok(credited > before, `the run credited coins: ${before} -> ${credited}`);
  await open();
  assert.equal(coins(await get(page, 'store:TotalCoins')), credited, 'the reload kept every coin');
});

test('held upright, every screen shows the turn-your-phone card', async () => {
  await page.setViewport({ ...phone, width: 412, height: 915, isLandscape: false });
  await sleep(300);
  const shown = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  assert.equal(shown, 'flex');
  const text = await page.evaluate(() => document.getElementById('turn').innerText);
  assert.match(text, /Turn your phone/);
  await page.setViewport(phone);
  await sleep(500);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'none');
  // Turned back, the game fills the landscape screen at the phone's own pixels.
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.ok(Math.abs(canvas[0] - phone.width * phone.deviceScaleFactor) <= 2, `canvas ${canvas}`);
  assert.ok(Math.abs(canvas[1] - phone.height * phone.deviceScaleFactor) <= 2, `canvas ${canvas}`);
});

test('nothing went to the console as an error', async () => {
  if (page) errors.push(...page.tc.errors);
  assert.deepEqual(errors, []);
});
