// The page in a second engine, Debian's Firefox ESR, headless, driven through
// WebDriver BiDi: every golden route's PCX5 and GPX downloads byte for byte (read
// back from their links, Firefox having no download control for the driver), then
// the worker's failure path: a worker that cannot start is said in each route.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');

const [pageHtml, donnees] = process.argv.slice(2);

async function octetsDuLien(page, selecteur) {
  return Buffer.from(await page.$eval(selecteur, async (a) =>
    Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()))));
}

(async () => {
  const travail = fs.mkdtempSync(path.join(os.tmpdir(), 'rdn2pcx5-firefox-'));
  const navigateur = await puppeteer.launch({
    timeout: 0, // started however long the machine takes; the test's limit bounds it
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true, userDataDir: path.join(travail, 'profil'),
    extraPrefsFirefox: { 'browser.download.dir': travail, 'browser.download.folderList': 2 },
  });
  try {
    const page = await navigateur.newPage();
    page.setDefaultTimeout(0); // the test's own limit (ctest's) bounds every wait
    const erreurs = [];
    page.on('pageerror', (e) => erreurs.push(String(e)));
    await page.goto('file://' + path.resolve(pageHtml));
    const dorees = fs.readdirSync(donnees).filter((n) => n.endsWith('.rdn'));
    await (await page.$('#fichiers')).uploadFile(...dorees.map((n) => path.join(donnees, n)));
    await page.waitForFunction((n) => document.querySelectorAll('#resultats .bilan').length === n,
                               { timeout: 0 }, dorees.length);
    for (const nom of dorees.filter((n) => n !== 'vide.rdn')) {
      const txt = nom.replace(/\.rdn$/, '.txt'), gpx = nom.replace(/\.rdn$/, '.gpx');
      assert.ok((await octetsDuLien(page, `a[download="${txt}"]`))
        .equals(fs.readFileSync(path.join(donnees, txt))), `${txt} : octets`);
      await page.$eval(`a[download="${gpx}"]`, (a) => a.click());
      await page.waitForFunction((s) => document.querySelector(s).getAttribute('href') !== '#',
                                 { timeout: 0 }, `a[download="${gpx}"]`);
      const gpxCli = path.join(travail, gpx);
      execFileSync(process.env.RDN2PCX5_CLI, ['--gpx', path.join(donnees, nom), gpxCli],
                   { stdio: 'ignore' });
      assert.ok((await octetsDuLien(page, `a[download="${gpx}"]`)).equals(fs.readFileSync(gpxCli)),
                `${gpx} : octets`);
    }
    assert.deepStrictEqual(erreurs, [], 'erreurs de la page');

    // No worker to be had: each route chosen says so, none waits for ever.
    const sansTravailleur = await navigateur.newPage();
    sansTravailleur.setDefaultTimeout(0); // the test's own limit (ctest's) bounds every wait
    await sansTravailleur.evaluateOnNewDocument(() => {
      window.Worker = function Worker() { throw new Error('pas de travailleur'); };
    });
    await sansTravailleur.goto('file://' + path.resolve(pageHtml));
    await (await sansTravailleur.$('#fichiers')).uploadFile(path.join(donnees, 'boucle.rdn'),
                                                           path.join(donnees, 'bordures.rdn'));
    await sansTravailleur.waitForFunction(
      () => document.querySelectorAll('#resultats article.echec').length === 2, { timeout: 0 });
    const textes = await sansTravailleur.$$eval('#resultats article p', (p) => p.map((e) => e.textContent));
    assert.deepStrictEqual(textes, ['La conversion n\'a pas pu démarrer dans ce navigateur.',
                                    'La conversion n\'a pas pu démarrer dans ce navigateur.']);
    console.log(`page dans Firefox : ${dorees.length} routes dorées, le travailleur absent dit`);
  } finally {
    await navigateur.close();
    fs.rmSync(travail, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
