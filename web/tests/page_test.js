// The real page in Debian's Chromium, headless, opened from disk: routes chosen
// through the file input, each download compared with what the CLI writes, a point
// in question shown in the list and in the drawing, an unreadable file's message,
// no request leaving the page, the controls named for screen readers, the live
// region speaking. A screenshot of the results for the README.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { attendreFichier, lancerChromium } = require('./chromium.js');
const { execFileSync } = require('node:child_process');

const [pageHtml, donnees, capture] = process.argv.slice(2);

(async () => {
  const travail = fs.mkdtempSync(path.join(os.tmpdir(), 'rdn2pcx5-page-'));
  const navigateur = await lancerChromium(path.join(travail, 'profil'));
  try {
    const page = await navigateur.newPage();
    page.setDefaultTimeout(0); // the test's own limit (ctest's) bounds every wait
    const sorties = [];
    page.on('request', (r) => {
      if (!/^(file|blob|data):/.test(r.url())) {
        sorties.push(r.url());
      }
    });
    const erreurs = [];
    page.on('pageerror', (e) => erreurs.push(String(e)));
    await page.goto('file://' + path.resolve(pageHtml));
    // A policy that lets nothing be evaluated from text and nothing leave the page.
    const politique = await page.$eval('meta[http-equiv="Content-Security-Policy"]',
                                       (m) => m.getAttribute('content'));
    assert.ok(!politique.includes("'unsafe-eval'"), politique);
    assert.match(politique, /connect-src blob: data:/);
    const telechargements = path.join(travail, 'telechargements');
    fs.mkdirSync(telechargements);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
                   { behavior: 'allow', downloadPath: telechargements });

    // A long route first.
    const longue = path.join(travail, 'longue.rdn');
    let texte = '';
    for (let k = 0; k < 60000; ++k) {
      texte += `\t\t<POSITION>45.${String(100000 + k)},6.${String(200000 + k)}</POSITION>\r\n` +
               `\t\t<ALTITUDE>${(500 + (k % 300)).toFixed(3).padStart(8, '0')}</ALTITUDE>\r\n`;
    }
    fs.writeFileSync(longue, texte);
    const guyane = path.join(travail, 'guyane.rdn');
    fs.writeFileSync(guyane, '\t\t<POSITION>5.123456,-52.123456</POSITION>\r\n' +
                             '\t\t<ALTITUDE>0012.000</ALTITUDE>\r\n' +
                             '\t\t<POSITION>5.223456,-52.223456</POSITION>\r\n' +
                             '\t\t<ALTITUDE>0040.500</ALTITUDE>\r\n');
    // Chosen, then gone before the browser reads it.
    const disparue = path.join(travail, 'disparue.rdn');
    const dorees = fs.readdirSync(donnees).filter((n) => n.endsWith('.rdn'));
    const choisis = [longue, ...dorees.map((n) => path.join(donnees, n)), guyane, disparue];

    const entree = await page.$('#fichiers');
    await entree.uploadFile(...choisis);
    await page.waitForFunction(
      (n) => document.querySelectorAll('#resultats article').length === n &&
             !/Conversion en (cours|attente)/.test(document.getElementById('resultats').textContent),
      { timeout: 0 }, choisis.length);

    for (const nom of dorees) {
      const sortie = nom.replace(/\.rdn$/, '.txt');
      if (nom === 'vide.rdn') { // no point: said, and nothing to download
        assert.strictEqual(await page.$(`a[download="${sortie}"]`), null);
        continue;
      }
      const lien = await page.$(`a[download="${sortie}"]`);
      assert.ok(lien, `lien ${sortie}`);
      // The name isolated in its link's text, so that no mark in it turns the text.
      assert.strictEqual(await lien.evaluate((a) => a.textContent), `Télécharger \u2068${sortie}\u2069`);
      await lien.click();
      const octets = await attendreFichier(path.join(telechargements, sortie));
      assert.ok(octets.equals(fs.readFileSync(path.join(donnees, sortie))), `${sortie} : octets`);
      // The GPX file the CLI writes for the same route, byte for byte.
      const sortieGpx = nom.replace(/\.rdn$/, '.gpx');
      const lienGpx = await page.$(`a[download="${sortieGpx}"]`);
      assert.ok(lienGpx, `lien ${sortieGpx}`);
      await lienGpx.click();
      const gpx = await attendreFichier(path.join(telechargements, sortieGpx));
      const gpxCli = path.join(travail, sortieGpx);
      execFileSync(process.env.RDN2PCX5_CLI, ['--gpx', path.join(donnees, nom), gpxCli],
                   { stdio: 'ignore' });
      assert.ok(gpx.equals(fs.readFileSync(gpxCli)), `${sortieGpx} : octets`);
    }

    const vue = await page.evaluate(() => {
      const articles = [...document.querySelectorAll('#resultats article')];
      const de = (nom) => articles.find((a) => a.querySelector('h2').textContent === nom);
      const g = de('guyane.rdn');
      const triangle = g.querySelector('svg polygon.inexact-point');
      return {
        bilan: g.querySelector('.bilan').textContent,
        explication: g.querySelector('.explication').textContent,
        fichiers: g.querySelector('.fichiers').textContent,
        liens: [...g.querySelectorAll('.telechargements a')].map((a) => a.textContent),
        pcx5Deconseille: g.querySelector('a[download="guyane.txt"]').className,
        bordures: de('bordures.rdn').querySelector('.fichiers').textContent,
        boucle: de('boucle.rdn').querySelector('.explication').textContent,
        detail: g.querySelector('details.details li')?.textContent,
        pointTriangle: triangle?.getAttribute('data-point'),
        triangleLien: triangle?.closest('a') !== null,
        idDetail: g.querySelector('details.details li')?.id,
        ordre: [...g.children].map((e) => e.className || e.tagName.toLowerCase()),
        bouts: [...g.querySelectorAll('svg circle[aria-label]')].map((c) => c.getAttribute('aria-label')),
        vide: de('vide.rdn').textContent,
        situation: g.querySelector('figure.situation figcaption')?.textContent,
        situationLongue: de('longue.rdn').querySelector('svg.situation')?.getAttribute('aria-label'),
        situationBoucle: de('boucle.rdn').querySelector('figure.situation figcaption')?.textContent,
        profil: g.querySelector('.legende')?.textContent,
        marche: g.querySelector('.marche')?.textContent,
        calcul: g.querySelector('details.calcul summary')?.textContent,
        sommets: [...g.querySelectorAll('.reperes-profil text, .cartes g.sommet text, .cartes g.point-bas text')]
          .map((t) => t.textContent),
        disparue: de('disparue.rdn').textContent,
        longue: de('longue.rdn').querySelector('.bilan').textContent,
        pointsLongue: de('longue.rdn').querySelector('svg polyline').getAttribute('points')
          .split(' ').length,
        annonce: document.getElementById('annonces').textContent,
        vivante: document.getElementById('annonces').getAttribute('aria-live'),
      };
    });
    assert.strictEqual(vue.bilan, '2 points, 2 inexacts, 0 ignoré');
    assert.strictEqual(vue.detail, 'ligne 1 : point 1 : 5.123456,-52.123456 → N5.123456,0 E0052.12345');
    // The points in question are no tab stops in the drawing; the list comes after
    // the name, the check's line, the downloads and what they mean.
    assert.strictEqual(vue.pointTriangle, '1');
    assert.strictEqual(vue.triangleLien, false);
    assert.strictEqual(vue.idDetail, `${vue.idDetail.replace(/-point-1$/, '')}-point-1`);
    assert.deepStrictEqual(vue.ordre.slice(0, 6), ['h2', 'bilan en-cause', 'explication',
                                                   'telechargements', 'fichiers', 'details']);
    // In a hiker's words: what happened, which file to take; GPX first.
    assert.strictEqual(vue.explication, 'Le fichier PCX5 déplace 2 points : un GPS les placera ' +
      'jusqu\'à 11\u202f607,2 km de leur vraie position. N\'utilisez pas le fichier PCX5 pour ' +
      'cette route : prenez le fichier GPX, qui garde chaque point exact.');
    assert.deepStrictEqual(vue.liens, ['Télécharger \u2068guyane.gpx\u2069', 'Télécharger \u2068guyane.txt\u2069']);
    assert.strictEqual(vue.pcx5Deconseille, 'deconseille');
    assert.strictEqual(vue.fichiers, 'GPX : pour les téléphones et les GPS de ces quinze ' +
                       'dernières années. PCX5 : pour les anciens GPS qui ne lisent que lui.');
    // A file that leaves points out: how many of the route's each holds.
    assert.match(vue.bordures, / La route a 6 points : le fichier GPX en tient 4, le fichier PCX5 6\.$/);
    assert.match(vue.boucle, /^Un GPS refusera tout le fichier PCX5 : 1 point n'a pas d'altitude\./);
    assert.deepStrictEqual(vue.bouts, ['Arrivée', 'Départ']);
    assert.strictEqual(vue.situation, 'Situation : Guyane');
    assert.strictEqual(vue.situationLongue, 'Situation : France métropolitaine');
    assert.strictEqual(vue.situationBoucle,
                       'Situation : France métropolitaine ; hors de France, 8,5° S, 0,0° O');
    assert.match(vue.vide, /Aucun point : ce n'est sans doute pas une route IGN Rando/);
    assert.strictEqual(vue.profil, '15,7 km, D+ 29 m, D− 0 m ; altitude de 12 m à 41 m.');
    // Its walking time and how its figures are computed; its summit and lowest point
    // marked with their altitudes, on the profile and on the track.
    assert.strictEqual(vue.marche, '≈ 4 h de marche (règle DIN 33466, sans les pauses)');
    assert.strictEqual(vue.calcul, 'Comment ces chiffres sont calculés');
    assert.deepStrictEqual(vue.sommets.sort(), ['12 m', '12 m', '41 m', '41 m']);
    // The profile's cursor from the keyboard, as a screen reader tells it.
    const curseur = await page.evaluateHandle(() => [...document.querySelectorAll('#resultats article')]
      .find((a) => a.querySelector('h2').textContent === 'guyane.rdn')
      .querySelector('[role="slider"]'));
    assert.strictEqual(await curseur.evaluate((c) => c.getAttribute('aria-valuetext')), '0,0 km, 12 m');
    await curseur.focus();
    await page.keyboard.press('End');
    assert.strictEqual(await curseur.evaluate((c) => c.getAttribute('aria-valuetext')), '15,7 km, 41 m');
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowRight');
    assert.strictEqual(await curseur.evaluate((c) => c.getAttribute('aria-valuetext')), '15,7 km, 41 m');
    await page.keyboard.press('PageDown');
    assert.strictEqual(await curseur.evaluate((c) => c.getAttribute('aria-valuetext')), '0,0 km, 12 m');
    await page.keyboard.press('PageUp');
    assert.strictEqual(await curseur.evaluate((c) => c.getAttribute('aria-valuetext')), '15,7 km, 41 m');
    assert.strictEqual(await curseur.evaluate((c) => c.getAttribute('aria-label')),
                       'Point du profil de \u2068guyane.rdn\u2069');
    // At 1366×768 the track and the profile fit on one screen, the locator beside the
    // track; the pointer over the track moves the profile's cursor.
    await page.setViewport({ width: 1366, height: 768 });
    const mise = await curseur.evaluate((c) => {
      const a = c.closest('article');
      const boite = (s) => a.querySelector(s).getBoundingClientRect();
      const [t, s, p] = [boite('.cartes > svg'), boite('svg.situation'), boite('svg.profil-svg')];
      return { hauteur: p.bottom - t.top, cote: s.left >= t.right };
    });
    assert.ok(mise.hauteur <= 768, `trace et profil sur ${mise.hauteur} px`);
    assert.ok(mise.cote, 'situation à côté de la trace');
    await page.keyboard.press('Home');
    const finVue = await curseur.evaluate((c) => {
      const svg = c.closest('article').querySelector('.cartes > svg');
      svg.scrollIntoView({ block: 'start' });
      const a = svg.querySelector('circle.arrivee').getBoundingClientRect();
      return { x: a.x + a.width / 2, y: a.y + a.height / 2 };
    });
    await page.mouse.move(finVue.x, finVue.y);
    assert.strictEqual(await curseur.evaluate((c) => c.getAttribute('aria-valuetext')), '15,7 km, 41 m');
    assert.match(vue.disparue, /Fichier illisible/);
    assert.strictEqual(vue.longue, '60\u202f000 points, tous exacts');
    assert.ok(vue.pointsLongue <= 4001, `points dessinés : ${vue.pointsLongue}`);
    assert.strictEqual(vue.vivante, 'polite');
    assert.strictEqual(vue.annonce, '4 routes converties : 1 exacte, 3 avec des points en cause ' +
                                    '; 1 sans aucun point, 1 illisible');

    const arbre = await page.accessibility.snapshot({ interestingOnly: true });
    const noms = [];
    (function parcourir(n) {
      if (n) {
        noms.push(`${n.role}:${n.name}`);
        (n.children || []).forEach(parcourir);
      }
    })(arbre);
    assert.ok(noms.includes('button:Choisir des fichiers IGN Rando'), noms.join('\n'));
    assert.ok(noms.some((n) => n.startsWith('slider:')), noms.join('\n'));

    // No serious or critical finding of axe-core once routes are shown.
    await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
    const constatsAxe = await page.evaluate(async () => (await axe.run(document)).violations
      .filter((v) => ['serious', 'critical'].includes(v.impact) || v.id === 'region')
      .map((v) => `${v.id} : ${v.nodes.length}`));
    assert.deepStrictEqual(constatsAxe, [], 'axe-core');
    assert.ok(noms.includes('link:Télécharger \u2068guyane.txt\u2069'), noms.join('\n'));
    // The live region is read through its role and its words (checked above).

    // Every route's PCX5 and GPX files in one zip, byte for byte.
    const { unzipSync } = require(path.join(__dirname, '..', 'vendor', 'fflate.cjs'));
    await page.click('#tout');
    const zip = unzipSync(new Uint8Array(await attendreFichier(path.join(telechargements, 'rdn2pcx5.zip'))));
    // A PCX5 file its card says not to use stays out; the zip says which and why.
    for (const nom of dorees.filter((n) => n !== 'vide.rdn')) {
      const gpx = nom.replace(/\.rdn$/, '.gpx');
      assert.ok(Buffer.from(zip[gpx]).equals(fs.readFileSync(path.join(travail, gpx))), `zip : ${gpx}`);
    }
    assert.deepStrictEqual(Object.keys(zip).sort(),
      ['LISEZ-MOI.txt', 'bordures.gpx', 'boucle.gpx', 'guyane.gpx', 'longue.gpx', 'longue.txt',
       'rdn2pcx5.csv']);
    const lisezMoi = Buffer.from(zip['LISEZ-MOI.txt']).toString('utf8');
    for (const txt of ['bordures.txt', 'boucle.txt', 'guyane.txt']) {
      assert.ok(lisezMoi.includes(`\r\n${txt}\r\n  `), lisezMoi);
    }
    // The batch's table: a row per route, each a link to its card, sorted as French
    // sorts, filtered by verdict, and the same rows as CSV in the zip.
    const csv = Buffer.from(zip['rdn2pcx5.csv']).toString('utf8');
    assert.ok(csv.startsWith('\ufeffRoute;Dossier;Points;km;D+ (m);D\u2212 (m);Altitude min. (m);' +
                             'Altitude max. (m);Marche (h:min);Verdict;Description\r\n'), csv);
    assert.match(csv, /\r\nguyane\.rdn;;2;15,7;29;0;12;41;4:00;points en cause;\r\n/);
    assert.match(csv, /\r\ndisparue\.rdn;;;;;;;;;illisible;\r\n/);
    assert.match(csv, /\r\nvide\.rdn;;0;;;;;;;aucun point;\r\n/);
    // The CLI's table of the same routes, cell for cell, composed by the same core (the
    // folder aside: chosen on the page, given on the command line).
    const tableCli = path.join(travail, 'cli.csv');
    try {
      execFileSync(process.env.RDN2PCX5_CLI, ['--verifier', '--tableau', tableCli, ...choisis],
                   { stdio: 'ignore' });
    } catch (e) { // 1: the file that went away
    }
    const sansDossier = (t) => t.split('\r\n').map((l) => l.split(';').filter((_, i) => i !== 1).join(';'));
    assert.deepStrictEqual(sansDossier(csv), sansDossier(fs.readFileSync(tableCli, 'utf8')));
    const table = await page.evaluate(() => {
      const lignes = () => [...document.querySelectorAll('#tableau tbody tr')].filter((l) => !l.hidden);
      const avant = lignes().map((l) => l.querySelector('th').textContent);
      const liens = lignes().every((l) => document.getElementById(l.querySelector('a').getAttribute('href').slice(1))
        ?.querySelector('h2').textContent === l.querySelector('th').textContent);
      document.querySelector('#tableau th[data-cle="nom"] button').click();
      const triees = lignes().map((l) => l.querySelector('th').textContent);
      const filtre = document.getElementById('filtre-verdict');
      filtre.value = 'exacte';
      filtre.dispatchEvent(new Event('change'));
      const exactes = lignes().map((l) => l.querySelector('th').textContent);
      return { visible: !document.getElementById('tableau').hidden, avant, liens, triees, exactes };
    });
    // The count composed by the module, as the filter leaves it.
    await page.waitForFunction(() => document.getElementById('compte-tableau').textContent ===
                               '1 route sur 6', { timeout: 0 });
    await page.evaluate(() => {
      const filtre = document.getElementById('filtre-verdict');
      filtre.value = 'toutes';
      filtre.dispatchEvent(new Event('change'));
    });
    assert.ok(table.visible);
    assert.deepStrictEqual(table.avant, ['longue.rdn', 'bordures.rdn', 'boucle.rdn', 'vide.rdn',
                                         'guyane.rdn', 'disparue.rdn']);
    assert.ok(table.liens, 'chaque ligne mène à sa carte');
    assert.deepStrictEqual(table.triees, [...table.avant].sort(new Intl.Collator('fr').compare));
    assert.deepStrictEqual(table.exactes, ['longue.rdn']);

    // "Effacer": the results gone, and their download addresses with them.
    const adresseAvant = await page.$eval('a[download="boucle.txt"]', (a) => a.href);
    await page.click('#effacer');
    assert.strictEqual(await page.$eval('#resultats', (r) => r.children.length), 0);
    assert.strictEqual(await page.evaluate((a) => fetch(a).then(() => 'lue', () => 'rendue'),
                                           adresseAvant), 'rendue');

    // Files chosen again before the first choice is done: each read whole, one at a
    // time, in the order chosen.
    await page.evaluate(() => { document.getElementById('resultats').textContent = ''; });
    await entree.uploadFile(longue, guyane);
    await entree.uploadFile(path.join(donnees, 'boucle.rdn'));
    await page.waitForFunction(() => document.querySelectorAll('#resultats .bilan').length === 3,
                               { timeout: 0 });
    assert.deepStrictEqual(
      await page.$$eval('#resultats .bilan', (b) => b.map((e) => e.textContent)),
      ['60\u202f000 points, tous exacts', '2 points, 2 inexacts, 0 ignoré',
       '4 points, 1 inexact, 0 ignoré, 1 sans altitude']);

    // The route's own description under its name; a route cut short said so.
    const decrite = path.join(travail, 'decrite.rdn');
    fs.writeFileSync(decrite, Buffer.from(
      '<RANDO>\r\n\t<INFORMATIONS>\r\n\t\t<NB_ETAPES>3</NB_ETAPES>\r\n' +
      '\t\t<DESCRIPTION>Tour du lac d\'\xe9t\xe9 &amp; col\r\n2 h</DESCRIPTION>\r\n' +
      '\t</INFORMATIONS>\r\n\t<ETAPE>\r\n\t\t<POSITION>45.123456,6.123456</POSITION>\r\n' +
      '\t\t<ALTITUDE>1234.567</ALTITUDE>\r\n\t</ETAPE>\r\n</RANDO>\r\n', 'latin1'));
    await page.evaluate(() => { document.getElementById('resultats').textContent = ''; });
    await entree.uploadFile(decrite);
    await page.waitForFunction(() => document.querySelectorAll('#resultats .bilan').length === 1,
                               { timeout: 0 });
    assert.deepStrictEqual(await page.$eval('#resultats article', (a) => ({
      suite: a.querySelector('h2').nextElementSibling.className,
      description: a.querySelector('.description').innerText,
      bilan: a.querySelector('.bilan').textContent,
      alerte: a.querySelector('.bilan').classList.contains('coupee'),
    })), {
      suite: 'description', description: 'Tour du lac d\'été & col\n2 h',
      bilan: '1 point, exact ; la route annonce 3 points, en contient 1', alerte: true,
    });

    // Two routes chosen under one name are told apart; a batch past 20 routes, drawn
    // as it scrolls into view, is drawn whole before printing.
    const lots = [];
    for (let k = 0; k < 22; ++k) {
      const d = path.join(travail, `lot${k}`);
      fs.mkdirSync(d);
      lots.push(path.join(d, k < 2 ? 'lac.rdn' : `lac ${k}.rdn`));
      fs.copyFileSync(guyane, lots[k]);
    }
    await page.evaluate(() => { document.getElementById('resultats').textContent = ''; });
    await entree.uploadFile(...lots);
    await page.waitForFunction(() => document.querySelectorAll('#resultats .bilan').length === 22,
                               { timeout: 0 });
    const lot = await page.evaluate(() => {
      const avant = document.querySelectorAll('#resultats .cartes').length;
      window.dispatchEvent(new Event('beforeprint'));
      return { avant, apres: document.querySelectorAll('#resultats .cartes').length,
               titres: [...document.querySelectorAll('#resultats h2')].slice(0, 2).map((h) => h.textContent) };
    });
    assert.ok(lot.avant < 22, `${lot.avant} cartes dessinées d'emblée`);
    assert.strictEqual(lot.apres, 22);
    assert.deepStrictEqual(lot.titres, ['lac.rdn', 'lac (2).rdn']);

    // A dropped folder with an entry the browser cannot read: that entry said by its
    // path, the others converted; a folder with no route said so.
    await page.evaluate(() => { document.getElementById('resultats').textContent = ''; });
    await page.evaluate((texte) => {
      const fichier = (chemin, ok) => ({
        isFile: true, isDirectory: false, fullPath: chemin,
        file: (succes, echec) => (ok ? succes(new File([texte], chemin.split('/').pop()))
                                     : echec(new DOMException('illisible', 'NotReadableError'))),
      });
      const dossier = (chemin, entrees) => ({
        isFile: false, isDirectory: true, fullPath: chemin,
        createReader: () => {
          let lu = false;
          return { readEntries: (succes) => { succes(lu ? [] : entrees); lu = true; } };
        },
      });
      const racine = dossier('/depose', [fichier('/depose/a.rdn', true), fichier('/depose/b.rdn', false),
                                         fichier('/depose/c.rdn', true)]);
      const depot = new Event('drop', { bubbles: true, cancelable: true });
      depot.dataTransfer = { items: [{ webkitGetAsEntry: () => racine }], files: [] };
      document.dispatchEvent(depot);
    }, fs.readFileSync(guyane, 'latin1'));
    await page.waitForFunction(() => document.querySelectorAll('#resultats .bilan').length === 2,
                               { timeout: 0 });
    assert.deepStrictEqual(await page.$$eval('#resultats article', (a) => a.map((e) =>
      `${e.querySelector('h2').textContent}${e.classList.contains('echec') ? ' : ' + e.querySelector('p').textContent : ''}`)),
    ['depose/b.rdn : Illisible : le navigateur n\'a pu lire cet élément du dossier. Les autres sont convertis.',
     'depose/a.rdn', 'depose/c.rdn']);
    const vide = path.join(travail, 'sans-route');
    fs.mkdirSync(vide);
    fs.writeFileSync(path.join(vide, 'notes.txt'), 'notes');
    await (await page.$('#dossier')).uploadFile(vide);
    await page.waitForFunction(() => /Aucune route IGN Rando dans ce dossier/.test(
      document.getElementById('annonces').textContent) && !document.getElementById('effacer').hidden,
    { timeout: 0 });

    // A loop: the start drawn over the end and beside it, arrows giving the direction.
    const tour = path.join(travail, 'tour.rdn');
    let boucleTexte = '';
    for (let k = 0; k <= 40; ++k) {
      const a = (2 * Math.PI * k) / 40;
      boucleTexte += `\t\t<POSITION>${(45 + 0.02 * Math.sin(a)).toFixed(6)},` +
                     `${(6 + 0.028 * (1 - Math.cos(a))).toFixed(6)}</POSITION>\r\n` +
                     '\t\t<ALTITUDE>1000.000</ALTITUDE>\r\n';
    }
    fs.writeFileSync(tour, boucleTexte);
    await page.evaluate(() => { document.getElementById('resultats').textContent = ''; });
    await entree.uploadFile(tour);
    await page.waitForFunction(() => document.querySelector('#resultats svg circle.depart'),
                               { timeout: 0 });
    const vueTour = await page.$eval('#resultats article', (a) => {
      const centre = (c) => [Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))];
      const [d, f] = [a.querySelector('circle.depart'), a.querySelector('circle.arrivee')];
      return {
        dessus: d.compareDocumentPosition(f) === Node.DOCUMENT_POSITION_PRECEDING,
        ecart: Math.hypot(centre(d)[0] - centre(f)[0], centre(d)[1] - centre(f)[1]) /
               Number(d.getAttribute('r')),
        fleches: a.querySelectorAll('g.sens polygon').length,
      };
    });
    assert.ok(vueTour.dessus, 'départ dessiné sur l\'arrivée');
    assert.ok(vueTour.ecart >= 1.9, `départ à ${vueTour.ecart} rayons de l'arrivée`);
    assert.ok(vueTour.fleches >= 4 && vueTour.fleches <= 12, `${vueTour.fleches} flèches`);

    // A huge number of points in question: the list capped, the track drawn whole as
    // in question, the next file converted.
    const beaucoup = path.join(travail, 'beaucoup.rdn');
    let inexacts = '';
    for (let k = 0; k < 130000; ++k) {
      inexacts += `\t\t<POSITION>4.${String(100000 + (k % 800000))},-52.${String(200000 + k)}</POSITION>\r\n` +
                  '\t\t<ALTITUDE>0012.000</ALTITUDE>\r\n';
    }
    fs.writeFileSync(beaucoup, inexacts);
    await page.evaluate(() => { document.getElementById('resultats').textContent = ''; });
    await entree.uploadFile(beaucoup, guyane);
    await page.waitForFunction(() => document.querySelectorAll('#resultats .bilan').length === 2,
                               { timeout: 0 });
    const grand = await page.evaluate(() => {
      const a = document.querySelector('#resultats article');
      return {
        bilan: a.querySelector('.bilan').textContent,
        listes: a.querySelectorAll('details li').length,
        autres: a.querySelector('details > p')?.textContent,
        enCause: a.querySelector('svg polyline.trace.en-cause') !== null,
        triangles: a.querySelectorAll('svg polygon.inexact-point').length,
        hauteur: a.getBoundingClientRect().height / window.innerHeight,
      };
    });
    assert.strictEqual(grand.bilan, '130\u202f000 points, 130\u202f000 inexacts, 0 ignoré');
    assert.strictEqual(grand.listes, 200);
    assert.strictEqual(grand.autres, 'et 129\u202f800 autres');
    assert.ok(grand.enCause);
    assert.strictEqual(grand.triangles, 0);
    assert.ok(grand.hauteur < 3, `la route tient sur ${grand.hauteur.toFixed(1)} écrans`);

    // A folder, sub-folders included: its routes converted under their paths, the
    // other files counted, the zip keeping the layout.
    await page.click('#effacer');
    const rando = path.join(travail, 'rando');
    fs.mkdirSync(path.join(rando, 'sous'), { recursive: true });
    fs.copyFileSync(path.join(donnees, 'boucle.rdn'), path.join(rando, 'a.rdn'));
    fs.copyFileSync(guyane, path.join(rando, 'sous', 'b.RDN'));
    fs.copyFileSync(guyane, path.join(rando, 'sous', 'Pyrénées.rdn'));
    fs.writeFileSync(path.join(rando, 'notes.txt'), 'notes');
    fs.writeFileSync(path.join(rando, 'sous', 'photo.png'), 'png');
    const dossierEntree = await page.$('#dossier');
    await dossierEntree.uploadFile(rando);
    await page.waitForFunction(() => document.querySelectorAll('#resultats .bilan').length === 3,
                               { timeout: 0 });
    const vueDossier = await page.evaluate(() => ({
      titres: [...document.querySelectorAll('#resultats h2')].map((h) => h.textContent),
      ignores: document.querySelector('#resultats .ignores')?.textContent,
    }));
    assert.deepStrictEqual(vueDossier.titres,
                           ['rando/a.rdn', 'rando/sous/b.RDN', 'rando/sous/Pyrénées.rdn']);
    assert.strictEqual(vueDossier.ignores, '2 fichiers ignorés : pas des routes IGN Rando.');
    fs.rmSync(path.join(telechargements, 'rdn2pcx5.zip'));
    await page.click('#tout');
    const octetsZip = await attendreFichier(path.join(telechargements, 'rdn2pcx5.zip'));
    const zipDossier = unzipSync(new Uint8Array(octetsZip));
    const attendus = ['LISEZ-MOI.txt', 'rando/a.gpx', 'rando/sous/Pyrénées.gpx', 'rando/sous/b.gpx',
                      'rdn2pcx5.csv'];
    assert.deepStrictEqual(Object.keys(zipDossier).sort(), attendus);
    // Info-ZIP reads the names as UTF-8 and extracts files anyone can read.
    const extraits = path.join(travail, 'extraits');
    execFileSync('unzip', ['-q', path.join(telechargements, 'rdn2pcx5.zip'), '-d', extraits]);
    for (const nom of attendus) {
      const chemin = path.join(extraits, nom);
      assert.ok(fs.readFileSync(chemin).equals(Buffer.from(zipDossier[nom])), `unzip : ${nom}`);
      assert.strictEqual(fs.statSync(chemin).mode & 0o777, 0o644, `unzip : droits de ${nom}`);
    }
    // "Effacer" while the archive is being made: "Tout télécharger" comes back for the
    // next routes.
    await page.click('#tout');
    await page.click('#effacer');
    await dossierEntree.uploadFile(rando);
    await page.waitForFunction(() => document.querySelectorAll('#resultats .bilan').length === 3 &&
                                     !document.getElementById('tout').hidden &&
                                     !document.getElementById('tout').disabled, { timeout: 0 });
    const aCli = path.join(travail, 'a.gpx');
    execFileSync(process.env.RDN2PCX5_CLI, ['--gpx', path.join(rando, 'a.rdn'), aCli], { stdio: 'ignore' });
    assert.ok(Buffer.from(zipDossier['rando/a.gpx']).equals(fs.readFileSync(aCli)));

    // On a phone, a finger on the profile puts the cursor there, and the profile keeps
    // the gesture from the browser, which still scrolls the page vertically.
    const telephone = await navigateur.newPage();
    telephone.on('pageerror', (e) => erreurs.push(String(e)));
    await telephone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                  hasTouch: true });
    await telephone.goto('file://' + path.resolve(pageHtml));
    await (await telephone.$('#fichiers')).uploadFile(guyane);
    const curseurTel = await telephone.waitForSelector('#resultats [role="slider"]', { timeout: 0 });
    const profilTel = await telephone.$('#resultats svg.profil-svg');
    await profilTel.evaluate((svg) => svg.scrollIntoView({ block: 'center' }));
    assert.strictEqual(await profilTel.evaluate((svg) => getComputedStyle(svg).touchAction), 'pan-y');
    const boite = await profilTel.boundingBox();
    await telephone.touchscreen.tap(boite.x + boite.width * 0.97, boite.y + boite.height / 2);
    assert.strictEqual(await curseurTel.evaluate((c) => c.getAttribute('aria-valuetext')), '15,7 km, 41 m');
    await telephone.touchscreen.tap(boite.x + boite.width * 0.1, boite.y + boite.height / 2);
    assert.strictEqual(await curseurTel.evaluate((c) => c.getAttribute('aria-valuetext')), '0,0 km, 12 m');
    await telephone.close();

    assert.deepStrictEqual(sorties, [], 'requêtes sorties de la page');
    assert.deepStrictEqual(erreurs, [], 'erreurs de la page');
    if (capture) {
      // The two routes of the folder, as a desktop and a phone (390 px) show them.
      await page.setViewport({ width: 1000, height: 1400 });
      await page.screenshot({ path: capture, fullPage: true });
      await page.setViewport({ width: 390, height: 844 });
      await page.screenshot({ path: capture.replace(/\.png$/, '-telephone.png'), fullPage: true });
    }
    console.log(`page : ${choisis.length} fichiers, ${dorees.length} téléchargements comparés`);
  } finally {
    await navigateur.close();
    fs.rmSync(travail, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
