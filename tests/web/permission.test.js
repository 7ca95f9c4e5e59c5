// A browser that asks before it gives the motion sensors (iOS): the game asks at the first tap,
// and a refusal rides with the on-screen steering and says so.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { servedBrowser, openPage, gameReady, script, get, waitFor, Fingers, sleep, phone } = require('./lib');

const site = servedBrowser();

test('motion refused at the first tap: tilt steering gives way to the on-screen buttons', async () => {
  const page = await openPage(site.browser, site.server.url + '?script=' + encodeURIComponent('store ControlType int 1;ads nofill'), {
    beforeLoad: (p) =>
      p.evaluateOnNewDocument(() => {
        window.__asked = 0;
        DeviceMotionEvent.requestPermission = () => {
          window.__asked++;
          return Promise.resolve('denied');
        };
      }),
  });
  await gameReady(page);
  assert.equal(await page.evaluate(() => window.__asked), 0, 'nothing is asked before a tap');
  await new Fingers(page).tap({ x: phone.width / 2, y: phone.height / 2 });
  await page.waitForFunction(() => document.querySelector('.tc-line'), { timeout: 5000 });
  const line = await page.evaluate(() => document.querySelector('.tc-line').textContent);
  assert.match(line, /on-screen buttons/);
  assert.equal(await page.evaluate(() => window.__asked), 1);

  await script(page, 'scene highWayGameplay');
  await waitFor(page, 'scene', (v) => v === 'highWayGameplay', 40000);
  await waitFor(page, 'active:RaceButton', (v) => v === 'true', 20000);
  assert.equal(await get(page, 'playerBIKEControl.ControlType'), '2');
  assert.equal(await get(page, 'store:ControlType'), '1', "the player's choice stays as it was");
  await sleep(200);
  assert.deepEqual(page.tc.errors, []);
  await page.close();
});
