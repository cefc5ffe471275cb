// The page against the native CLI on the same routes, in rounds that take each in
// turn (medians): a batch of COPIES routes of 1,000 points converted, from the file
// input's change to its last card; "Tout télécharger" for them, from the click to the
// archive ready; one route of 10^6 points converted. Beside each, the browser's own
// floor, measured in the same page by a worker of the bench's that runs the page's
// own module: the routes read and put through the core, and the outputs deflated by
// the browser's CompressionStream. Then the longest task of the page's thread during
// the batch and the archive, and the ArrayBuffers the page and its worker still hold
// once the archive is made (after a garbage collection).
// Usage: node bench/page_lot.js PAGE.html RDN2PCX5_CLI GENERER_ROUTE [ROUNDS [COPIES]]
'use strict';
const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');
const { spawnSync } = require('node:child_process');
const { lancerChromium } = require('./chromium.js');

const [pageHtml, cli, generer, rondes = '5', copies = '200'] = process.argv.slice(2);
const limites = fs.readFileSync(path.join(__dirname, '..', 'web', 'src', 'limites.js'), 'utf8');
const limite = (nom) => Number(new RegExp(`${nom} = (\\d+)`).exec(limites)[1]);
const PARAMETRES = [limite('POINTS_DESSINES'), limite('TRIANGLES_MAX'), limite('CONSTATS_LISTES')];

function mediane(v) {
  const t = [...v].sort((a, b) => a - b);
  return t.length % 2 ? t[(t.length - 1) / 2] : (t[t.length / 2 - 1] + t[t.length / 2]) / 2;
}

// A command's wall time in ms; it must succeed.
function chrono(commande, args, options = {}) {
  const debut = process.hrtime.bigint();
  const r = spawnSync(commande, args, { stdio: ['ignore', 'ignore', 'pipe'], ...options });
  const ms = Number(process.hrtime.bigint() - debut) / 1e6;
  if (r.status !== 0 && !(commande === cli && r.status === 3)) {
    throw new Error(`${commande} ${args.slice(0, 3).join(' ')} : ${r.status} ${r.stderr}`);
  }
  return ms;
}

// The bench's own worker, in the page: the page's module, then a script that reads
// the files it is sent and puts each through the core as the page does, or deflates
// each with the browser's own stream; it answers with the times, in ms.
const TRAVAIL_PLANCHER = `
onmessage = async (e) => {
  const { quoi, fichiers, parametres } = e.data;
  const m = await self.creerRdn2pcx5();
  let lecture = 0, coeur = 0;
  const debut = performance.now();
  for (const f of fichiers) {
    const t0 = performance.now();
    if (quoi === 'deflate') {
      const flux = f.stream().pipeThrough(new CompressionStream('deflate-raw'));
      await new Response(flux).arrayBuffer();
      continue;
    }
    const octets = new Uint8Array(await f.arrayBuffer());
    const place = m.zone_entree(octets.length);
    place.zone.set(octets);
    const t1 = performance.now();
    m.analyser_zone(octets.length, f.name, ...parametres, false);
    lecture += t1 - t0;
    coeur += performance.now() - t1;
  }
  postMessage({ total: performance.now() - debut, lecture, coeur });
};`;

async function plancher(page, fichiers, quoi) {
  const entree = await page.evaluateHandle(() => {
    const i = document.createElement('input');
    i.type = 'file';
    i.multiple = true;
    return i;
  });
  await entree.asElement().uploadFile(...fichiers);
  return page.evaluate((entree, quoi, script, parametres) => new Promise((fini) => {
    const code = document.getElementById('module').textContent + '\n' + script;
    const w = new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
    w.onmessage = (e) => {
      w.terminate();
      fini(e.data);
    };
    w.postMessage({ quoi, fichiers: [...entree.files], parametres });
  }), entree, quoi, TRAVAIL_PLANCHER, PARAMETRES);
}

// The page's tasks over 50 ms since `depuis` (performance.now()): [start, ms].
const longuesTaches = (page, depuis) => page.evaluate((depuis) => window.tachesBanc
  .filter((t) => t.startTime + t.duration >= depuis)
  .map((t) => [Math.round(t.startTime - depuis), Math.round(t.duration)]), depuis);

// The ArrayBuffers' backing stores of the page and of its worker, in MB: as they
// are, and after a garbage collection in each.
async function tampons(page) {
  const total = { tels: 0, apres: 0 };
  for (const cdp of [await page.createCDPSession(), ...page.workers().map((w) => w.client)]) {
    total.tels += (await cdp.send('Runtime.getHeapUsage')).backingStorageSize || 0;
    await cdp.send('HeapProfiler.collectGarbage');
    total.apres += (await cdp.send('Runtime.getHeapUsage')).backingStorageSize || 0;
  }
  return { tels: total.tels / 1e6, apres: total.apres / 1e6 };
}

async function rondePage(routes, grande, sorties) {
  const profil = fs.mkdtempSync(path.join(os.tmpdir(), 'rdn2pcx5-banc-lot-'));
  const navigateur = await lancerChromium(profil);
  try {
    const page = await navigateur.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
                   { behavior: 'allow', downloadPath: path.join(profil, 'telechargements') });
    await page.goto('file://' + path.resolve(pageHtml));
    await page.waitForFunction(() => document.documentElement.dataset.pret === '1', { timeout: 0 });
    await page.evaluate(() => {
      window.tachesBanc = [];
      new PerformanceObserver((l) => window.tachesBanc.push(...l.getEntries()))
        .observe({ type: 'longtask' });
      window.addEventListener('change', () => { window.debutBanc = performance.now(); }, true);
    });
    const r = {};
    const sol = await plancher(page, routes, 'analyser');
    r.plancher = sol.total;
    r.plancher_lecture = sol.lecture;
    r.plancher_coeur = sol.coeur;
    r.plancher_deflate = (await plancher(page, sorties, 'deflate')).total;

    // The batch.
    await (await page.$('#fichiers')).uploadFile(...routes);
    await page.waitForFunction((n) => document.querySelectorAll('#resultats article .bilan').length === n,
                               { timeout: 0, polling: 'mutation' }, routes.length);
    const [fin, debut] = await page.evaluate(() => [performance.now(), window.debutBanc]);
    r.lot = fin - debut;
    // The archive.
    const zip = await page.evaluate(() => new Promise((fini) => {
      const debut = performance.now();
      new MutationObserver((m, o) => {
        if (/prête/.test(document.getElementById('annonces').textContent)) {
          o.disconnect();
          fini([debut, performance.now() - debut]);
        }
      }).observe(document.getElementById('annonces'), { childList: true, subtree: true,
                                                         characterData: true });
      document.getElementById('tout').click();
    }));
    r.zip = zip[1];
    // The observer's last entries come with the next frames.
    await new Promise((ok) => setTimeout(ok, 300));
    r.taches = await longuesTaches(page, debut);
    r.tache = Math.max(0, ...r.taches.map(([, d]) => d));
    r.tampons = await tampons(page);

    // One route of 10^6 points, in a page whose worker has not read the batch.
    await page.click('#effacer');
    await page.waitForFunction(() => document.documentElement.dataset.pret === '1' &&
                               document.getElementById('resultats').children.length === 0,
                               { timeout: 0 });
    await (await page.$('#fichiers')).uploadFile(grande);
    await page.waitForSelector('#resultats article .bilan', { timeout: 0 });
    const [fin2, debut2] = await page.evaluate(() => [performance.now(), window.debutBanc]);
    r.grande = fin2 - debut2;
    return r;
  } finally {
    await navigateur.close();
    fs.rmSync(profil, { recursive: true, force: true });
  }
}

(async () => {
  const travail = fs.mkdtempSync(path.join(os.tmpdir(), 'rdn2pcx5-banc-lot-'));
  try {
    const modele = path.join(travail, 'modele.rdn');
    spawnSync(generer, ['1000', modele]);
    fs.mkdirSync(path.join(travail, 'routes'));
    const routes = [];
    for (let k = 0; k < Number(copies); ++k) {
      routes.push(path.join(travail, 'routes', `route ${k}.rdn`));
      fs.copyFileSync(modele, routes[k]);
    }
    const grande = path.join(travail, 'grande.rdn');
    spawnSync(generer, ['1000000', grande]);
    const pcx5 = path.join(travail, 'pcx5'), gpx = path.join(travail, 'gpx');
    const archive = path.join(travail, 'a.zip');
    const mesures = [];
    for (let k = 0; k < Number(rondes); ++k) {
      const n = {};
      for (const d of [pcx5, gpx]) {
        fs.rmSync(d, { recursive: true, force: true });
        fs.mkdirSync(d);
      }
      n.lot = chrono(cli, ['-d', pcx5, ...routes]);
      n.gpx = chrono(cli, ['--gpx', '-d', gpx, ...routes]);
      fs.rmSync(archive, { force: true });
      n.zip = chrono('zip', ['-6', '-q', '-r', archive, 'pcx5', 'gpx'], { cwd: travail });
      n.grande = chrono(cli, [grande, path.join(travail, 'grande.txt')]);
      const sorties = [...fs.readdirSync(pcx5).map((f) => path.join(pcx5, f)),
                       ...fs.readdirSync(gpx).map((f) => path.join(gpx, f))];
      const p = await rondePage(routes, grande, sorties);
      mesures.push({ n, p });
      console.error(`ronde ${k + 1} : ${JSON.stringify({ n, p })}`);
    }
    const m = (f) => mediane(mesures.map(f));
    const ms = (v) => `${v.toFixed(0)} ms`;
    const x = (v) => `${v.toFixed(2)}×`;
    console.log(`| phase | page | native | page/native | browser's floor | page/floor |`);
    console.log('|---|---:|---:|---:|---:|---:|');
    console.log(`| ${copies} routes of 1,000 points: conversion, the change to the last card | ` +
                `${ms(m((r) => r.p.lot))} | \`-d\` ${ms(m((r) => r.n.lot))} | ` +
                `${x(m((r) => r.p.lot / r.n.lot))} | ${ms(m((r) => r.p.plancher))} (reading ` +
                `${ms(m((r) => r.p.plancher_lecture))}, core ${ms(m((r) => r.p.plancher_coeur))}) | ` +
                `${x(m((r) => r.p.lot / r.p.plancher))} |`);
    console.log(`| the same: "Tout télécharger", the click to the archive (PCX5 and GPX files, ` +
                `deflated) | ${ms(m((r) => r.p.zip))} | \`zip -6\` ${ms(m((r) => r.n.zip))}; with ` +
                `\`--gpx -d\` ${ms(m((r) => r.n.zip + r.n.gpx))} | ${x(m((r) => r.p.zip / r.n.zip))} | ` +
                `deflate ${ms(m((r) => r.p.plancher_deflate))} | ` +
                `${x(m((r) => r.p.zip / r.p.plancher_deflate))} |`);
    console.log(`| 1 route of 10^6 points: conversion | ${ms(m((r) => r.p.grande))} | ` +
                `${ms(m((r) => r.n.grande))} | ${x(m((r) => r.p.grande / r.n.grande))} | | |`);
    console.log(`\nLongest task of the page's thread, batch and archive: ` +
                `${ms(m((r) => r.p.tache))} (worst ${ms(Math.max(...mesures.map((r) => r.p.tache)))}); ` +
                `ArrayBuffers held after the archive, page and worker: ` +
                `${m((r) => r.p.tampons.tels).toFixed(1)} MB ` +
                `(${m((r) => r.p.tampons.apres).toFixed(1)} MB after a garbage collection).`);
  } finally {
    fs.rmSync(travail, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
