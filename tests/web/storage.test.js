// The browser build where storage or the network is not there: a browser that refuses its
// storage (private mode) still plays and tells the player that progress will not be kept; a
// page that was opened once starts again with no network, from the service worker's copy.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { servedBrowser, openPage, gameReady, get, waitFor, sleep } = require('./lib');

const site = servedBrowser();

test('storage refused: the game plays on and says progress will not be kept', async () => {
  const page = await openPage(site.browser, site.server.url, {
    // As some private modes do: the very name throws.
    beforeLoad: (p) =>
      p.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', {
          get() {
            throw new DOMException('refused', 'SecurityError');
          },
        });
      }),
  });
  await gameReady(page);
  const notice = await waitFor(page, 'text:SaveNoticeText', (v) => v.length > 0, 20000);
  assert.match(notice, /Progress will not be kept/);
  // Still a game: the boot goes on to the consent question.
  await waitFor(page, 'active:ConsentAccept', (v) => v === 'true', 40000);
  assert.deepEqual(page.tc.errors, []);
  await page.close();
});

test('opened once, the game starts again with no network', async () => {
  const page = await openPage(site.browser, site.server.url);
  await gameReady(page);
  await page.waitForFunction(
    async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active);
    },
    { timeout: 30000 },
  );
  // Every file of the site is in the copy once the worker is active.
  await sleep(500);
  await page.setOfflineMode(true);
  const served = new Map();
  page.on('response', (r) => served.set(r.url().split('/').pop(), r.fromServiceWorker()));
  await page.reload({ waitUntil: 'load' });
  await gameReady(page);
  for (const f of ['tarmac-comet.js', 'tarmac-comet.wasm', 'tarmac-comet.data']) {
    assert.equal(served.get(f), true, `${f} came from the service worker's copy`);
  }
  assert.equal(await get(page, 'scene').then((v) => v.length > 0), true);
  await waitFor(page, 'frame', (v) => Number(v) > 10);
  await page.setOfflineMode(false);
  assert.deepEqual(page.tc.errors, []);
  await page.close();
});
