// The page against names and descriptions from files found anywhere, in Debian's
// Chromium: a chosen folder of hostile names gives zip entries that stay where they
// are put, read alike by Info-ZIP, bsdtar, 7-Zip and Python, each named as its card's
// link names it, the files a card says not to use left out and said; long and
// right-to-left texts wrap and are isolated; dark mode's colours read; print shows
// what is read, each card whole; every control is large enough to touch.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { attendreFichier, lancerChromium } = require('./chromium.js');
const { execFileSync } = require('node:child_process');

const [pageHtml] = process.argv.slice(2);

// Every file under a folder, by its path from it with "/".
function arbre(dossier, sous = '') {
  return fs.readdirSync(path.join(dossier, sous), { withFileTypes: true }).flatMap((e) =>
    (e.isDirectory() ? arbre(dossier, path.posix.join(sous, e.name))
                     : [path.posix.join(sous, e.name)])).sort();
}

const etape = (lat, lon, alt) => `\t\t<POSITION>${lat},${lon}</POSITION>\r\n` +
  (alt === null ? '' : `\t\t<ALTITUDE>${alt}</ALTITUDE>\r\n`);
const route = (description = '') => '<RANDO>\r\n' +
  (description ? `\t<INFORMATIONS>\r\n\t\t<DESCRIPTION>${description}</DESCRIPTION>\r\n\t</INFORMATIONS>\r\n` : '') +
  etape('45.123456', '6.123456', '1234.567') + etape('45.133456', '6.143456', '1334.567') + '</RANDO>\r\n';

(async () => {
  const travail = fs.mkdtempSync(path.join(os.tmpdir(), 'rdn2pcx5-hostile-'));
  const navigateur = await lancerChromium(path.join(travail, 'profil'));
  try {
    const page = await navigateur.newPage();
    page.setDefaultTimeout(0); // the test's own limit (ctest's) bounds every wait
    const erreurs = [];
    page.on('pageerror', (e) => erreurs.push(String(e)));
    await page.goto('file://' + path.resolve(pageHtml));
    const telechargements = path.join(travail, 'telechargements');
    fs.mkdirSync(telechargements);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: telechargements });

    // A folder of hostile names, each a route.
    const d = path.join(travail, 'd');
    const noms = ['..\\..\\evil.rdn', 'Alpes/lac.rdn', 'Alpes/Lac.rdn', 'CON.rdn', 'a:b*c?.rdn',
                  'a\nb.rdn', 'lac.RDN', 'lac.rdn', 'bidi_\u202egpx.exe.rdn', 'fin. /x.rdn',
                  'sans_altitude.rdn'];
    for (const nom of noms) {
      fs.mkdirSync(path.dirname(path.join(d, nom)), { recursive: true });
      fs.writeFileSync(path.join(d, nom), nom === 'sans_altitude.rdn'
        ? etape('45.1', '6.1', null) + etape('45.2', '6.2', null) : route());
    }
    await (await page.$('#dossier')).uploadFile(d);
    await page.waitForFunction((n) => document.querySelectorAll('#resultats .bilan').length === n,
                               { timeout: 0 }, noms.length);
    const cartes = await page.$$eval('#resultats article', (a) => a.map((e) => ({
      titre: e.querySelector('h2').textContent,
      isole: e.querySelector('h2 bdi') !== null,
      liens: [...e.querySelectorAll('.telechargements a')].map((l) => ({
        nom: l.getAttribute('download'), texte: l.textContent, deconseille: l.classList.contains('deconseille'),
      })),
    })));
    // A right-to-left mark in a name turns nothing around it: the name is isolated
    // in its title and in its links' texts.
    for (const c of cartes) {
      assert.ok(c.isole, c.titre);
      for (const l of c.liens) {
        assert.strictEqual(l.texte, `Télécharger \u2068${l.nom}\u2069`);
      }
    }
    await page.click('#tout');
    const zip = path.join(telechargements, 'rdn2pcx5.zip');
    await attendreFichier(zip);
    const { unzipSync } = require(path.join(__dirname, '..', 'vendor', 'fflate.cjs'));
    const entrees = Object.keys(unzipSync(new Uint8Array(fs.readFileSync(zip)))).sort();
    // No entry climbs out, no character or name that Windows refuses, no two that a
    // system without case takes for one; each named as its card's link names it.
    for (const e of entrees) {
      const parties = e.split('/');
      assert.ok(!e.startsWith('/') && !e.includes('\\') && !/^[A-Za-z]:/.test(e), e);
      for (const p of parties) {
        assert.ok(p !== '' && p !== '.' && p !== '..' && !/[<>:"|?*\u0000-\u001f]/.test(p) &&
                  !/[. ]$/.test(p) && !/^(CON|PRN|AUX|NUL|COM\d|LPT\d)(\.|$)/i.test(p), `${e} : ${p}`);
      }
    }
    assert.strictEqual(new Set(entrees.map((e) => e.toLowerCase())).size, entrees.length);
    const offerts = cartes.flatMap((c) => c.liens.filter((l) => !l.deconseille).map((l) => l.nom));
    assert.deepStrictEqual(entrees.map((e) => e.split('/').pop()).filter((e) => !/\.(csv|txt)$/.test(e) ||
      !['rdn2pcx5.csv', 'LISEZ-MOI.txt'].includes(e)).sort(), offerts.sort());
    assert.ok(entrees.includes('d/Alpes/lac.txt') && entrees.includes('d/Alpes/Lac (2).txt'), entrees.join('\n'));
    assert.ok(entrees.includes('d/lac (2).txt') && entrees.includes('d/CON_.txt') &&
              entrees.includes('d/a_b_c_.txt') && entrees.includes('d/a_b.txt'), entrees.join('\n'));
    // The file its card says not to use stays out, and the zip says why.
    assert.ok(!entrees.includes('d/sans_altitude.txt') && entrees.includes('d/sans_altitude.gpx'));
    const lisezMoi = execFileSync('unzip', ['-p', zip, 'LISEZ-MOI.txt'], { encoding: 'utf8' });
    assert.match(lisezMoi, /^\ufeffCe fichier n'est pas dans l'archive : sa carte dit/);
    assert.match(lisezMoi, /\r\nd\/sans_altitude\.txt\r\n  Un GPS refusera tout le fichier PCX5/);
    // Four extractors put the same files where the zip names them, inside their folder.
    const extraits = {};
    for (const [outil, commande] of [
      ['unzip', (dest) => ['unzip', ['-q', zip, '-d', dest]]],
      ['bsdtar', (dest) => ['bsdtar', ['-xf', zip, '-C', dest]]],
      ['7z', (dest) => ['7z', ['x', '-y', `-o${dest}`, zip]]],
      ['python', (dest) => ['/usr/bin/python3', ['-c', 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])', zip, dest]]],
    ]) {
      const dest = path.join(travail, `extrait-${outil}`);
      fs.mkdirSync(dest);
      const [programme, arguments_] = commande(dest);
      execFileSync(programme, arguments_, { stdio: 'ignore' });
      extraits[outil] = arbre(dest);
      assert.deepStrictEqual(extraits[outil], entrees, outil);
    }

    // Long texts wrap, and a long description is folded: nothing scrolls sideways on a
    // 390 px phone.
    const telephone = await navigateur.newPage();
    telephone.setDefaultTimeout(0);
    telephone.on('pageerror', (e) => erreurs.push(String(e)));
    await telephone.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await telephone.goto('file://' + path.resolve(pageHtml));
    const longues = [
      ['adresse.rdn', 'Voir https://ignrando.fr/fr/parcours/detail/' + 'a'.repeat(120) + '?x=1&amp;y=2'],
      ['longue.rdn', 'x'.repeat(5000)],
      [`${'n'.repeat(245)}.rdn`, 'Court.'],
      ['lignes.rdn', 'un\r\ndeux\r\ntrois\r\nquatre\r\ncinq'],
    ];
    for (const [nom, description] of longues) {
      fs.writeFileSync(path.join(travail, nom), route(description));
    }
    await (await telephone.$('#fichiers')).uploadFile(...longues.map(([nom]) => path.join(travail, nom)));
    await telephone.waitForFunction((n) => document.querySelectorAll('#resultats .bilan').length === n,
                                    { timeout: 0 }, longues.length);
    const mise = await telephone.evaluate(() => ({
      large: document.documentElement.scrollWidth,
      replies: [...document.querySelectorAll('#resultats details.description')].length,
    }));
    assert.ok(mise.large <= 390, `la page fait ${mise.large} px de large`);
    assert.strictEqual(mise.replies, 2); // the 5,000 characters and the five lines

    // On paper: no button, slider or cursor, each card whole.
    await telephone.emulateMediaType('print');
    const papier = await telephone.evaluate(() => ({
      caches: [...document.querySelectorAll('button, select, .curseur-profil, .curseur, .point-profil')]
        .every((e) => getComputedStyle(e).display === 'none' || e.closest('[hidden]')),
      entiers: [...document.querySelectorAll('#resultats article')]
        .every((a) => getComputedStyle(a).breakInside === 'avoid'),
    }));
    assert.deepStrictEqual(papier, { caches: true, entiers: true });
    await telephone.emulateMediaType('screen');
    await telephone.close();

    // Printed, the folder's cards two to a page or so, after the table.
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    const pdf = Buffer.from(await page.pdf({ format: 'A4' }));
    const pages = (pdf.toString('latin1').match(/\/Type\s*\/Page(?!s)/g) || []).length;
    assert.ok(pages <= Math.ceil(noms.length / 2) + 2, `${pages} pages pour ${noms.length} cartes`);

    // Dark mode from the root, its colours readable: text at 4.5:1, the drawings'
    // lines and marks at 3:1 against their background.
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    const contrastes = await page.evaluate(() => {
      const rgb = (c) => c.match(/[\d.]+/g).slice(0, 3).map(Number);
      const lum = (c) => {
        const [r, g, b] = rgb(c).map((v) => {
          const s = v / 255;
          return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const ratio = (a, b) => {
        const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
        return (x + 0.05) / (y + 0.05);
      };
      const racine = getComputedStyle(document.documentElement).backgroundColor;
      const article = document.querySelector('#resultats article:not(.echec)');
      const svg = article.querySelector('.cartes > svg');
      const fond = getComputedStyle(svg).backgroundColor;
      const trait = (s, p = 'stroke') => getComputedStyle(article.querySelector(s))[p];
      return {
        racine: lum(racine) < 0.05,
        texte: ratio(getComputedStyle(article).color, getComputedStyle(article).backgroundColor),
        trace: ratio(trait('.trace'), fond),
        echelle: ratio(trait('.echelle line'), fond),
        etiquette: ratio(trait('.echelle text', 'fill'), fond),
        profil: ratio(trait('.profil'), getComputedStyle(article.querySelector('svg.profil-svg')).backgroundColor),
      };
    });
    assert.ok(contrastes.racine, 'le fond de la page est sombre jusqu\'aux bords');
    assert.ok(contrastes.texte >= 4.5, `texte ${contrastes.texte}`);
    for (const cle of ['trace', 'echelle', 'etiquette', 'profil']) {
      assert.ok(contrastes[cle] >= 3, `${cle} ${contrastes[cle]}`);
    }
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);

    // Every control 24 px each way at least, the main ones 44; no scale label over a
    // marker; after "Effacer", the focus back on the chooser.
    const cibles = await page.evaluate(() => {
      const petites = [];
      for (const e of document.querySelectorAll('a[href], button, select, [role="slider"], summary')) {
        const r = e.getBoundingClientRect();
        if (r.width > 0 && (r.width < 24 || r.height < 24)) {
          petites.push(`${e.tagName} ${e.textContent.slice(0, 30)} ${r.width}×${r.height}`);
        }
      }
      const principales = ['#choisir', '#choisir-dossier', '#tout', '#effacer', 'a.principal']
        .flatMap((s) => [...document.querySelectorAll(s)])
        .filter((e) => e.getBoundingClientRect().width > 0)
        .filter((e) => e.getBoundingClientRect().height < 44).map((e) => e.id || e.textContent);
      const chevauchent = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      const dessus = [];
      for (const svg of document.querySelectorAll('.cartes > svg')) {
        const etiquette = svg.querySelector('.echelle text').getBoundingClientRect();
        for (const m of svg.querySelectorAll('circle.depart, circle.arrivee, .sommet polygon, .point-bas polygon')) {
          if (chevauchent(etiquette, m.getBoundingClientRect())) {
            dessus.push(m.getAttribute('class') || m.parentNode.getAttribute('class'));
          }
        }
      }
      return { petites, principales, dessus };
    });
    assert.deepStrictEqual(cibles, { petites: [], principales: [], dessus: [] });
    await page.click('#effacer');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'choisir');
    assert.deepStrictEqual(erreurs, [], 'erreurs de la page');
    console.log(`page hostile : ${noms.length} noms, ${entrees.length} entrées lues par 4 outils`);
  } finally {
    await navigateur.close();
    fs.rmSync(travail, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
