// The page's conversion of a route timed inside Chromium, headless, on the page's
// own clock: from the file input's change to its result shown (reading, the
// WebAssembly core in its worker, the download's bytes, the drawing), the median of
// RUNS runs after a first one, which pays for the worker's start and the module's
// first memory, in milliseconds: "MEDIAN FIRST". The driver's own round trips are
// left out.
// Usage: node bench/page_chromium.js PAGE.html ROUTE.rdn
'use strict';
const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');
const { lancerChromium } = require('./chromium.js');

const [pageHtml, route] = process.argv.slice(2);
(async () => {
  const profil = fs.mkdtempSync(path.join(os.tmpdir(), 'rdn2pcx5-banc-'));
  const navigateur = await lancerChromium(profil);
  const durees = [];
  try {
    const page = await navigateur.newPage();
    await page.goto('file://' + path.resolve(pageHtml));
    // A user chooses a file once the page is there: its module ready, as the page
    // makes it when it loads.
    await page.waitForFunction(() => document.documentElement.dataset.pret === '1',
                               { timeout: 60000 });
    const entree = await page.$('#fichiers');
    await page.evaluate(() => {
      window.addEventListener('change', () => { window.debutBanc = performance.now(); }, true);
      new MutationObserver(() => {
        if (window.finBanc === undefined && document.querySelector('#resultats article .bilan')) {
          window.finBanc = performance.now();
        }
      }).observe(document.getElementById('resultats'), { childList: true, subtree: true });
    });
    for (let i = 0; i < Number(process.env.RUNS || 5) + 1; ++i) {
      await page.evaluate(() => {
        document.getElementById('resultats').textContent = '';
        window.finBanc = undefined;
      });
      await entree.uploadFile(route);
      await page.waitForSelector('#resultats article .bilan', { timeout: 120000 });
      durees.push(await page.evaluate(() => window.finBanc - window.debutBanc));
    }
  } finally {
    await navigateur.close();
    fs.rmSync(profil, { recursive: true, force: true });
  }
  const premiere = durees.shift();
  durees.sort((a, b) => a - b);
  console.log(durees[Math.floor(durees.length / 2)].toFixed(1), premiere.toFixed(1));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
