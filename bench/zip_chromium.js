// "Tout télécharger" timed inside Chromium, headless: COPIES copies of a route
// converted, then the archive of their PCX5 and GPX files made, from the click to
// the download's link, when its compression began (the GPX files made before), and
// the longest task of the page's thread meanwhile, in milliseconds:
// "DURATION COMPRESSION_START LONGEST_TASK".
// Usage: node bench/zip_chromium.js PAGE.html ROUTE.rdn [COPIES]
'use strict';
const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');
const { lancerChromium } = require('./chromium.js');

const [pageHtml, route, copies = '200'] = process.argv.slice(2);
(async () => {
  const travail = fs.mkdtempSync(path.join(os.tmpdir(), 'rdn2pcx5-banc-zip-'));
  const navigateur = await lancerChromium(path.join(travail, 'profil'));
  try {
    const fichiers = [];
    for (let k = 0; k < Number(copies); ++k) {
      fichiers.push(path.join(travail, `route ${k}.rdn`));
      fs.copyFileSync(route, fichiers[k]);
    }
    const page = await navigateur.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
                   { behavior: 'allow', downloadPath: path.join(travail, 'telechargements') });
    await page.goto('file://' + path.resolve(pageHtml));
    await page.waitForFunction(() => document.documentElement.dataset.pret === '1', { timeout: 0 });
    await (await page.$('#fichiers')).uploadFile(...fichiers);
    await page.waitForFunction((n) => document.querySelectorAll('#resultats .bilan').length === n,
                               { timeout: 0 }, fichiers.length);
    const mesure = await page.evaluate(() => new Promise((fini) => {
      const taches = [];
      new PerformanceObserver((l) => taches.push(...l.getEntries().map((e) => e.duration)))
        .observe({ type: 'longtask' });
      const debut = performance.now();
      let compression = NaN;
      new MutationObserver((m, o) => {
        const texte = document.getElementById('annonces').textContent;
        if (Number.isNaN(compression) && /Compression/.test(texte)) {
          compression = performance.now() - debut;
        }
        if (/prête/.test(texte)) {
          o.disconnect();
          // The observer's last entries come with the next frame.
          requestAnimationFrame(() => setTimeout(() => fini([performance.now() - debut, compression,
                                                             Math.max(0, ...taches)]), 100));
        }
      }).observe(document.getElementById('annonces'), { childList: true, subtree: true,
                                                         characterData: true });
      document.getElementById('tout').click();
    }));
    console.log(mesure.map((v) => v.toFixed(0)).join(' '));
  } finally {
    await navigateur.close();
    fs.rmSync(travail, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
