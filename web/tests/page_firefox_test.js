// The page in a second engine, Debian's Firefox ESR, headless, driven through
// WebDriver BiDi: every golden route's PCX5 and GPX downloads byte for byte (read
// back from their links, Firefox having no download control for the driver), the
// zip of them, then the worker's failure path: a worker that cannot start is said
// in each route.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');
const { unzipSync } = require('../vendor/fflate.cjs');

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
      // Each file made when its link is first followed.
      for (const f of [txt, gpx]) {
        await page.$eval(`a[download="${f}"]`, (a) => a.click());
        await page.waitForFunction((s) => document.querySelector(s).getAttribute('href') !== '#',
                                   { timeout: 0 }, `a[download="${f}"]`);
      }
      assert.ok((await octetsDuLien(page, `a[download="${txt}"]`))
        .equals(fs.readFileSync(path.join(donnees, txt))), `${txt} : octets`);
      const gpxCli = path.join(travail, gpx);
      execFileSync(process.env.RDN2PCX5_CLI, ['--gpx', path.join(donnees, nom), gpxCli],
                   { stdio: 'ignore' });
      assert.ok((await octetsDuLien(page, `a[download="${gpx}"]`)).equals(fs.readFileSync(gpxCli)),
                `${gpx} : octets`);
    }
    // "Tout télécharger" in this engine, its raw deflate stream in the zip's worker:
    // the archive read back whole, each GPX file the CLI's.
    await page.evaluate(() => {
      const creer = URL.createObjectURL.bind(URL);
      window.blobsDonnes = [];
      URL.createObjectURL = (b) => {
        window.blobsDonnes.push(b);
        return creer(b);
      };
    });
    await page.$eval('#tout', (b) => b.click());
    await page.waitForFunction(() => /prête/.test(document.getElementById('annonces').textContent),
                               { timeout: 0 });
    const zip = unzipSync(new Uint8Array(await page.evaluate(async () =>
      Array.from(new Uint8Array(await window.blobsDonnes.at(-1).arrayBuffer())))));
    for (const nom of dorees.filter((n) => n !== 'vide.rdn')) {
      const gpx = nom.replace(/\.rdn$/, '.gpx');
      assert.ok(Buffer.from(zip[gpx]).equals(fs.readFileSync(path.join(travail, gpx))), `zip : ${gpx}`);
    }
    assert.match(Buffer.from(zip['rdn2pcx5.csv']).toString('utf8'), /^\ufeffRoute;/);
    // The cards and the table as in Chromium; the profile's labels inside it at a
    // desktop's width and at a phone's, the profile keeping horizontal gestures.
    const vue = await page.evaluate(() => {
      const b = [...document.querySelectorAll('#resultats article')]
        .find((a) => a.querySelector('h2').textContent === 'boucle.rdn');
      return {
        ordre: [...b.children].slice(0, 5).map((e) => e.className || e.tagName.toLowerCase()),
        liens: [...b.querySelectorAll('.telechargements a')].map((a) => a.getAttribute('download')),
        lignes: document.querySelectorAll('#tableau tbody tr').length,
        tableau: !document.getElementById('tableau').hidden,
      };
    });
    assert.deepStrictEqual(vue.ordre, ['h2', 'bilan en-cause', 'explication', 'telechargements',
                                       'fichiers']);
    assert.deepStrictEqual(vue.liens, ['boucle.gpx', 'boucle.txt']);
    assert.ok(vue.tableau);
    assert.strictEqual(vue.lignes, dorees.length);
    for (const largeur of [1366, 390]) {
      await page.setViewport({ width: largeur, height: 800 });
      await page.waitForFunction((l) => {
        const svg = document.querySelector('#resultats svg.profil-svg');
        // Its drawing laid out again at its width (its border aside).
        return svg && Math.abs(svg.viewBox.baseVal.width - svg.getBoundingClientRect().width) <= 4;
      }, { timeout: 0 }, largeur);
      const profil = await page.$eval('#resultats svg.profil-svg', (svg) => ({
        dedans: [...svg.querySelectorAll('.axes text')].every((t) => {
          const r = t.getBBox();
          return r.x >= 0 && r.x + r.width <= svg.viewBox.baseVal.width;
        }),
        police: Math.min(...[...svg.querySelectorAll('.axes text')].map((t) => parseFloat(getComputedStyle(t).fontSize))),
        geste: getComputedStyle(svg).touchAction,
      }));
      assert.ok(profil.dedans, `étiquettes dans le profil à ${largeur} px`);
      assert.ok(profil.police >= 12, `étiquettes de ${profil.police} px à ${largeur} px`);
      assert.strictEqual(profil.geste, 'pan-y');
    }
    // Long texts wrap in this engine too: a 5,000-character description, an address
    // and a 245-character name scroll nothing sideways on a 390 px phone.
    const longue = path.join(travail, `${'n'.repeat(245)}.rdn`);
    fs.writeFileSync(longue, '<RANDO>\r\n\t<INFORMATIONS>\r\n\t\t<DESCRIPTION>' + 'x'.repeat(5000) +
      ' https://ignrando.fr/fr/parcours/' + 'a'.repeat(150) + '</DESCRIPTION>\r\n\t</INFORMATIONS>\r\n' +
      '\t\t<POSITION>45.123456,6.123456</POSITION>\r\n\t\t<ALTITUDE>1234.567</ALTITUDE>\r\n');
    const telephone = await navigateur.newPage();
    telephone.setDefaultTimeout(0);
    telephone.on('pageerror', (e) => erreurs.push(String(e)));
    await telephone.setViewport({ width: 390, height: 844 });
    await telephone.goto('file://' + path.resolve(pageHtml));
    await (await telephone.$('#fichiers')).uploadFile(longue);
    await telephone.waitForFunction(() => document.querySelector('#resultats .bilan'), { timeout: 0 });
    const large = await telephone.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(large <= 390, `la page fait ${large} px de large`);
    await telephone.close();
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
