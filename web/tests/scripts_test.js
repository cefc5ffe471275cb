// The page's modules that need no browser, under node: the places a track passes
// through, by the locator's outlines, and the profile's round ticks.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

(async () => {
  const { lieuDe, lieuxTraverses } = await import('../src/lieux.js');
  const { graduations, pasRond } = await import('../src/echelles.js');
  const { regions } = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'situation.json')));

  // The place of a point: its country's outline, France's within a few kilometres.
  const lieux = [
    [46.02, 7.75, 'Suisse'], [45.737, 7.32, 'Italie'], [42.64, -0.05, 'Espagne'],
    [49.79, 5.07, 'Belgique'], [51.28, 1.08, 'Royaume-Uni'], [45.92, 6.87, 'France métropolitaine'],
    [46.144, 6.081, 'France métropolitaine'], [4.93, -52.33, 'Guyane'],
    [48.0, -5.0, 'France métropolitaine'], [35.7, 139.7, null],
  ];
  for (const [lat, lon, nom] of lieux) {
    assert.strictEqual(lieuDe(regions, lat, lon), nom, `${lat}, ${lon}`);
  }
  // The Tour du Mont-Blanc: three countries named in the order walked; a point outside
  // every frame is the first such one.
  const tmb = [[45.92, 6.87], [45.79, 6.97], [46.03, 7.12], [46.1, 7.05], [45.92, 6.87]]
    .map(([lat, lon]) => ({ lat, lon }));
  assert.deepStrictEqual(lieuxTraverses(regions, tmb),
                         { lieux: ['France métropolitaine', 'Italie', 'Suisse'], dehors: null });
  assert.deepStrictEqual(lieuxTraverses(regions, [{ lat: 45.9, lon: 6.9 }, { lat: 35.7, lon: 139.7 }]),
                         { lieux: ['France métropolitaine'], dehors: { lat: 35.7, lon: 139.7 } });

  // Ticks at round steps, each label with the decimals its step needs: distinct, and
  // each at its value, for a short route and a narrow range of altitudes as for a
  // long one.
  const axe = (debut, fin, n) => graduations(debut, fin, pasRond(fin - debut, n));
  const cas = [
    [0, 1, 13, ['0,0', '0,1', '0,2', '0,3', '0,4', '0,5', '0,6', '0,7', '0,8', '0,9', '1,0']],
    [0, 4.4, 13, ['0,0', '0,5', '1,0', '1,5', '2,0', '2,5', '3,0', '3,5', '4,0']],
    [0, 4.4, 5, ['0', '1', '2', '3', '4']],
    [100, 102, 4, ['100,0', '100,5', '101,0', '101,5', '102,0']],
    [1000, 1010, 4, ['1\u202f000', '1\u202f005', '1\u202f010']],
    [-20, 20, 4, ['-20', '-10', '0', '10', '20']],
    [0, 0.3, 3, ['0,0', '0,1', '0,2', '0,3']],
    [0, 4100, 13, Array.from({ length: 9 }, (_, k) => (k * 500).toLocaleString('fr-FR'))],
  ];
  for (const [debut, fin, n, attendus] of cas) {
    const ticks = axe(debut, fin, n);
    assert.deepStrictEqual(ticks.map((t) => t.texte), attendus, `${debut}..${fin} en ${n}`);
    assert.strictEqual(new Set(ticks.map((t) => t.texte)).size, ticks.length);
    for (const t of ticks) {
      assert.strictEqual(Number(t.texte.replace(/\s|\u202f/g, '').replace(',', '.')), t.valeur);
    }
  }
  console.log(`scripts : ${lieux.length} lieux, ${cas.length} axes`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
