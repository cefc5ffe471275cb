// The WebAssembly module under node: every golden route gives its PCX5 and GPX
// files byte for byte, and the card's texts are those expected; then, where the
// native CLI is at hand (RDN2PCX5_CLI), the route check's lines are the CLI's,
// route by route. A build of the page alone has no CLI: that half is said skipped.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const [modulePath, donnees] = process.argv.slice(2);

const etape = '\t<ETAPE>\r\n\t\t<POSITION>45.123456,6.123456</POSITION>\r\n' +
              '\t\t<ALTITUDE>1234.567</ALTITUDE>\r\n\t</ETAPE>\r\n';
const routes = {
  exacte: '<RANDO>\r\n' + etape + etape + '</RANDO>\r\n',
  vide: '',
  ctrl_z: etape + '\x1a\t\t<POSITION>5.1,6.1</POSITION>\r\n',
  guyane: '\t\t<POSITION>5.123456,-52.123456</POSITION>\r\n',
  deux_positions: '\t\t<POSITION>45.1,6.1</POSITION><POSITION>45.2,6.2</POSITION>\n',
  reunion_et_decalee: etape + '\t\t<POSITION>-21.123456,55.123456</POSITION>\r\n' +
                      '\t\t\t<POSITION>45.123456,6.123456</POSITION>\r\n' +
                      '   <POSITION>45.123456,6.123456</POSITION>\r\n',
  sept_decimales: '\t\t<POSITION>45.1234567,6.1234567</POSITION>\n',
  // A longitude of two digits loses its sixth decimal: under a metre.
  martinique: '\t\t<POSITION>14.600000,-61.123456</POSITION>\r\n' +
              '\t\t<ALTITUDE>0012.000</ALTITUDE>\r\n',
  coupee_decrite: '<RANDO>\r\n\t<INFORMATIONS>\r\n\t\t<NB_ETAPES>3</NB_ETAPES>\r\n' +
                  '\t\t<DESCRIPTION>Col d\'\xe9t\xe9 &amp; lac</DESCRIPTION>\r\n' +
                  '\t</INFORMATIONS>\r\n' + etape + etape,
};

(async () => {
  const m = await require(path.resolve(modulePath))();
  const convertir = (octets, nom = 'route.rdn') => { // as the page's worker does, its bytes copied at once
    m.zone_entree(octets.length).zone.set(octets);
    const r = m.convertir_zone(octets.length, nom, 4000, 300, 1e6);
    if (r.erreur) {
      return r;
    }
    const pcx5 = r.pcx5.slice(); // the next call may move the module's memory
    const g = m.gpx_zone(octets.length, nom);
    return { ...r, pcx5, gpx: g.gpx.slice() };
  };

  // Memory the module cannot have is said, and the module goes on.
  for (const taille of [3e9, 2 ** 40, -1, NaN]) {
    assert.deepStrictEqual(m.zone_entree(taille),
      { erreur: 'Mémoire insuffisante : la route est trop grande pour ce navigateur.' }, `${taille}`);
  }

  let dorees = 0;
  for (const nom of fs.readdirSync(donnees).filter((n) => n.endsWith('.rdn'))) {
    // Named as the CLI's golden runs name their copy of the route.
    const r = convertir(fs.readFileSync(path.join(donnees, nom)),
                        `${nom.replace(/\.rdn$/, '')} été à pied.rdn`);
    assert.ok(!r.erreur, `${nom} : ${r.erreur}`);
    const attendu = fs.readFileSync(path.join(donnees, nom.replace(/\.rdn$/, '.txt')));
    assert.ok(Buffer.from(r.pcx5).equals(attendu), `${nom} : octets différents`);
    const gpx = fs.readFileSync(path.join(donnees, nom.replace(/\.rdn$/, '.gpx')));
    assert.ok(Buffer.from(r.gpx).equals(gpx), `${nom} : GPX différent`);
    ++dorees;
  }
  assert.ok(dorees >= 3, 'routes dorées');

  // The route's own description, as text, for the page and the GPX file.
  const r = convertir(Buffer.from(routes.coupee_decrite, 'latin1'));
  assert.strictEqual(r.description, 'Col d\'été & lac');
  assert.ok(Buffer.from(r.gpx).toString('utf8').includes('<desc>Col d&apos;été &amp; lac</desc>'));
  assert.strictEqual(convertir(Buffer.from(routes.exacte, 'latin1')).description, '');
  // The verdict's weight and the card's words, over each kind of route.
  const cartes = [
    ['exacte', 'exact', false, ''],
    ['martinique', 'proche', false, 'Le fichier PCX5 arrondit 1 point : un GPS le placera ' +
     'à moins d\'un mètre de sa vraie position, ce qui ne se voit pas sur le terrain. ' +
     'Le fichier GPX le garde exact.'],
    ['guyane', 'inexact', true, 'Un GPS refusera tout le fichier PCX5 : 1 point n\'a pas ' +
     'd\'altitude. Le fichier PCX5 déplace 1 point : un GPS le placera à 11\u202f585,3 km ' +
     'de sa vraie position. N\'utilisez pas le fichier PCX5 pour cette route : prenez le ' +
     'fichier GPX, qui garde chaque point exact.'],
    ['coupee_decrite', 'inexact', false, 'La route annonce 3 points mais en contient 2 : le ' +
     'fichier a peut-être été coupé. Vérifiez la trace, ou reprenez la route d\'origine.'],
  ];
  for (const [nom, verdict, deconseille, explication] of cartes) {
    const c = convertir(Buffer.from(routes[nom], 'latin1'));
    assert.deepStrictEqual([c.verdict, c.pcx5_deconseille, c.textes.explication],
                           [verdict, deconseille, explication], nom);
  }

  const cli = process.env.RDN2PCX5_CLI;
  if (!cli) {
    console.log(`module : ${dorees} routes dorées ; sans RDN2PCX5_CLI, la comparaison au CLI ` +
                'est sautée');
    return;
  }
  const dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'rdn2pcx5-web-'));
  try {
    for (const [nom, texte] of Object.entries(routes)) {
      const fichier = path.join(dossier, `${nom}.rdn`);
      const octets = Buffer.from(texte, 'latin1');
      fs.writeFileSync(fichier, octets);
      let sortie;
      try {
        sortie = execFileSync(cli, ['--verifier', fichier], { encoding: 'utf8' });
      } catch (e) {
        sortie = e.stdout; // 3 when a point is in question
      }
      const r = convertir(octets);
      // The findings the module composed against the CLI's lines for them: the same
      // words, "FICHIER:LIGNE: …" there, "ligne LIGNE : …" on the page.
      const lignes = sortie.split('\n').filter((l) => l.startsWith(`${fichier}:`));
      const textes = r.constats.lignes.split('\n').filter((l) => l !== '');
      assert.strictEqual(textes.length, lignes.length, `${nom} : constats`);
      lignes.forEach((ligne, i) => {
        const [, numero, texte] = /^[^:]*:(\d+): (.*)$/.exec(ligne.slice(fichier.length));
        assert.strictEqual(textes[i], `ligne ${numero} : ${texte}`, `${nom} : constat ${i}`);
      });
      const bilanCli = sortie.split('\n').find((l) => l.startsWith(`${fichier} : `));
      assert.strictEqual(r.textes.bilan, bilanCli.slice(fichier.length + 3), `${nom} : bilan`);
      const compte = (mot) => Number((new RegExp(`(\\d+) ${mot}`).exec(bilanCli) || [0, 0])[1]);
      assert.strictEqual(r.nb_points, compte('points?'), `${nom} : points`);
      assert.strictEqual(r.nb_inexacts, compte('inexacts?'), `${nom} : inexacts`);
      assert.strictEqual(r.nb_ignores, compte('ignorés?'), `${nom} : ignorés`);
      assert.strictEqual(r.nb_sans_altitude, compte('sans altitude'), `${nom} : sans altitude`);
      assert.strictEqual(r.inexacts.reduce((s, x) => s + x, 0), r.nb_inexacts,
                         `${nom} : inexacts dessinés`);
      assert.strictEqual(r.complet, !bilanCli.includes('la route annonce'), `${nom} : complet`);
    }
  } finally {
    fs.rmSync(dossier, { recursive: true });
  }
  console.log(`module : ${dorees} routes dorées, ${Object.keys(routes).length} vérifications`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
