// Opens the site as a phone and keeps screenshots of it, to look at what the browser shows.
//   node bench/web/look.js OUT_DIR [SECONDS] [QUERY]
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, openPage } = require('../../tests/web/lib');

(async () => {
  const out = path.resolve(process.argv[2] || 'web-look');
  const seconds = Number(process.argv[3] || 6);
  const query = process.argv[4] || '';
  fs.mkdirSync(out, { recursive: true });
  const server = await serve();
  const browser = await launch();
  try {
    const page = await openPage(browser, server.url + query, {
      onConsole: (type, text) => console.log(`[${type}] ${text}`),
    });
    for (let t = 1; t <= seconds; ++t) {
      await new Promise((r) => setTimeout(r, 1000));
      await page.screenshot({ path: path.join(out, `t${String(t).padStart(2, '0')}.png`) });
    }
  } finally {
    await browser.close();
    server.stop();
  }
})();
