// The WebAssembly module under node: every golden route gives its PCX5 and GPX
// files byte for byte; each kind of route comes to one verdict, which its card, its
// row of the table, the filter, the summary and the CSV line all show; then, where
// the native CLI is at hand (RDN2PCX5_CLI), the route check's lines are the CLI's,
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
  coupee_vide: '<RANDO>\r\n\t<INFORMATIONS>\r\n\t\t<NB_ETAPES>4</NB_ETAPES>\r\n',
  // 500 m straight up over 5 km north, a point every 10 m of climb.
  montee: Array.from({ length: 51 }, (_, k) => `\t\t<POSITION>${(45 + k * 0.0009).toFixed(6)},` +
    `6.500000</POSITION>\r\n\t\t<ALTITUDE>${(1000 + 10 * k).toFixed(3).padStart(8, '0')}</ALTITUDE>\r\n`).join(''),
};

(async () => {
  const m = await require(path.resolve(modulePath))();
  // As the page's worker does: the route's bytes into the module's room, read there.
  const charger = (octets) => {
    m.zone_entree(octets.length).zone.set(octets);
    return octets.length;
  };
  // A trial run, which takes no name of the batch's; `noms` for one that does.
  const analyser = (octets, chemin = 'route.rdn', noms = false) =>
    m.analyser_zone(charger(octets), chemin, 4000, 300, 1e6, !noms);
  const ecrire = (octets, chemin, formats) => {
    const r = m.ecrire_zone(charger(octets), chemin, formats);
    // The next call may move the module's memory: each file copied at once.
    return Object.fromEntries(r.fichiers.map((f) => [f.format, Buffer.from(f.octets.slice())]));
  };
  const texte = (nom) => Buffer.from(routes[nom], 'latin1');

  // Memory the module cannot have is said, and the module goes on.
  for (const taille of [3e9, 2 ** 40, -1, NaN]) {
    assert.deepStrictEqual(m.zone_entree(taille),
      { erreur: 'Mémoire insuffisante : la route est trop grande pour ce navigateur.' }, `${taille}`);
  }

  // Every format from the table, from one reading, byte for byte as the CLI's golden
  // files; the files offered on the card in the order to take them.
  const formats = m.constantes().formats.map((f) => f.nom);
  assert.deepStrictEqual(formats, ['pcx5', 'gpx']);
  let dorees = 0;
  for (const nom of fs.readdirSync(donnees).filter((n) => n.endsWith('.rdn'))) {
    // Named as the CLI's golden runs name their copy of the route.
    const chemin = `${nom.replace(/\.rdn$/, '')} été à pied.rdn`;
    const octets = fs.readFileSync(path.join(donnees, nom));
    const fichiers = ecrire(octets, chemin, formats);
    for (const [format, extension] of [['pcx5', '.txt'], ['gpx', '.gpx']]) {
      const attendu = fs.readFileSync(path.join(donnees, nom.replace(/\.rdn$/, extension)));
      assert.ok(fichiers[format].equals(attendu), `${nom} : ${format} différent`);
    }
    const r = analyser(octets, chemin);
    assert.ok(!r.erreur, `${nom} : ${r.erreur}`);
    if (r.nb_points > 0) {
      assert.deepStrictEqual(r.offerts.map((o) => o.nom),
        [chemin.replace(/\.rdn$/, '.gpx'), chemin.replace(/\.rdn$/, '.txt')], nom);
    }
    ++dorees;
  }
  assert.ok(dorees >= 3, 'routes dorées');

  // The route's own description, as text, for the page and the GPX file.
  const r = analyser(texte('coupee_decrite'));
  assert.strictEqual(r.description, 'Col d\'été & lac');
  assert.ok(ecrire(texte('coupee_decrite'), 'r.rdn', ['gpx']).gpx.toString('utf8')
    .includes('<desc>Col d&apos;été &amp; lac</desc>'));
  assert.strictEqual(analyser(texte('exacte')).description, '');

  // One verdict a route, computed once: its card's mark, its row's verdict cell and
  // filter, its part of the summary and its CSV line all say it; a figure that does
  // not exist is an empty cell, never 0 or NaN.
  const verdicts = [
    ['exacte', analyser(texte('exacte')), 'exacte',
     'route.rdn;;2;0,0;0;0;1235;1235;0:00;exacte;\r\n'],
    ['proche', analyser(texte('martinique'), 'Îles/m.rdn'), 'proche',
     'm.rdn;Îles;1;0,0;0;0;12;12;0:00;exacte à quelques mètres près;\r\n'],
    ['coupée', analyser(texte('coupee_decrite')), 'coupee',
     'route.rdn;;2;0,0;0;0;1235;1235;0:00;peut-être coupée;Col d\'été & lac\r\n'],
    ['coupée sans point', analyser(texte('coupee_vide')), 'coupee',
     'route.rdn;;0;;;;;;;peut-être coupée;\r\n'],
    ['sans altitude', analyser(texte('guyane'), 'a/b/g.rdn'), 'en-cause',
     'g.rdn;a/b;1;0,0;;;;;;points en cause;\r\n'],
    ['vide', analyser(texte('vide')), 'sans-point', 'route.rdn;;0;;;;;;;aucun point;\r\n'],
    // The figures as the test reckons them: 5.0 km on the sphere, 500 m up, and DIN
    // 33466's max(75, 100) + 75 / 2 minutes, to the nearest 5.
    ['montée', analyser(texte('montee'), 'm.rdn'), 'exacte',
     'm.rdn;;51;5,0;500;0;1000;1500;2:20;exacte;\r\n'],
    ['illisible', m.echec_lecture('x/y.rdn', false), 'illisible', 'y.rdn;x;;;;;;;;illisible;\r\n'],
    ['élément illisible', m.echec_lecture('d/b.rdn', true), 'illisible',
     'b.rdn;d;;;;;;;;illisible;\r\n'],
  ];
  for (const [nom, v, id, csv] of verdicts) {
    assert.strictEqual(v.erreur === undefined ? v.verdict : 'illisible', id, `${nom} : carte`);
    assert.strictEqual(v.ligne.verdict, id, `${nom} : filtre`);
    assert.strictEqual(v.ligne.csv, csv, `${nom} : CSV`);
    assert.ok(v.ligne.cellules.every((c) => !/NaN|undefined/.test(c)), `${nom} : cellules`);
    assert.deepStrictEqual(v.ligne.valeurs.map((x, i) => (Number.isFinite(x) ? i : -1)).filter((i) => i >= 0),
      v.ligne.cellules.map((c, i) => (c !== '' && i >= 2 && i <= 8 ? i : -1)).filter((i) => i >= 0),
      `${nom} : valeurs`);
  }
  const mots = Object.fromEntries(m.constantes().verdicts.map((v) => [v.id, v.mots]));
  for (const [nom, v, id] of verdicts) {
    assert.strictEqual(v.ligne.cellules[9], mots[id], `${nom} : mots`);
  }
  assert.strictEqual(m.resume(verdicts.map(([, v]) => v.ligne.verdict)),
    '6 routes converties : 2 exactes, 1 exacte à quelques mètres près, 1 avec des points ' +
    'en cause, 2 peut-être coupées ; 1 sans aucun point, 2 illisibles');
  assert.strictEqual(m.resume(['exacte', 'exacte']), '2 routes converties, toutes exactes');
  assert.strictEqual(m.resume(['exacte', 'coupee']),
                     '2 routes converties : 1 exacte, 1 peut-être coupée');
  assert.strictEqual(m.resume(['illisible']), 'Aucune route convertie ; 1 illisible');
  // What the zip says of what it leaves out: each group its own sentence, true of it
  // (the page puts UTF-8's mark before it).
  assert.strictEqual(m.archive_prete(3, 'rdn2pcx5.zip', 0), 'Archive de 3 routes prête : rdn2pcx5.zip');
  assert.strictEqual(m.archive_prete(2, 'rdn2pcx5.zip', 1), 'Archive de 2 routes prête : ' +
    'rdn2pcx5.zip ; 1 route n\'a pu être relue : LISEZ-MOI.txt dit laquelle');
  assert.strictEqual(m.laisses([['a.txt', 'Un GPS refusera tout le fichier PCX5.']], []),
    'Ce fichier n\'est pas dans l\'archive : sa carte dit de ne pas l\'utiliser.\r\n' +
    '\r\na.txt\r\n  Un GPS refusera tout le fichier PCX5.\r\n');
  assert.strictEqual(m.laisses([], [['b.gpx', 'Fichier illisible.'], ['b.txt', 'Fichier illisible.']]),
    'Ces fichiers ne sont pas dans l\'archive : leurs routes n\'ont pu être relues pour ' +
    'les faire.\r\n\r\nb.gpx\r\n  Fichier illisible.\r\n\r\nb.txt\r\n  Fichier illisible.\r\n');
  assert.match(m.laisses([['a.txt', 'x']], [['b.gpx', 'y']]),
               /^Ce fichier .*carte.*\r\n\r\na\.txt\r\n  x\r\n\r\nCe fichier .*relue.*\r\n\r\nb\.gpx\r\n  y\r\n$/);

  // The card's words over each kind of route.
  const cartes = [
    ['exacte', 'exacte', [false, false], ''],
    ['martinique', 'proche', [false, false], 'Le fichier PCX5 arrondit 1 point : un GPS le ' +
     'placera à moins d\'un mètre de sa vraie position, ce qui ne se voit pas sur le terrain. ' +
     'Le fichier GPX le garde exact.'],
    ['guyane', 'en-cause', [false, true], 'Un GPS refusera tout le fichier PCX5 : 1 point n\'a ' +
     'pas d\'altitude. Le fichier PCX5 déplace 1 point : un GPS le placera à 11\u202f585,3 km ' +
     'de sa vraie position. N\'utilisez pas le fichier PCX5 pour cette route : prenez le ' +
     'fichier GPX, qui garde chaque point exact.'],
    ['coupee_decrite', 'coupee', [false, false], 'La route annonce 3 points mais en contient 2 : ' +
     'le fichier a peut-être été coupé. Vérifiez la trace, ou reprenez la route d\'origine.'],
    ['coupee_vide', 'coupee', [], 'La route annonce 4 points mais en contient 0 : le fichier a ' +
     'peut-être été coupé. Vérifiez la trace, ou reprenez la route d\'origine. Rien à ' +
     'télécharger.'],
    // Points out of place: no file has them, and the card says how many each holds.
    ['reunion_et_decalee', 'en-cause', [false, true], 'Un GPS refusera tout le fichier PCX5 : ' +
     '1 point n\'a pas d\'altitude. Le fichier PCX5 déplace 1 point : un GPS le placera à ' +
     '7\u202f608,8 km de sa vraie position. 2 points sont décalés dans la route : aucun fichier ' +
     'ne les reprend. N\'utilisez pas le fichier PCX5 pour cette route : prenez le fichier GPX, ' +
     'qui garde exacts les 2 points qu\'il tient.'],
  ];
  for (const [nom, verdict, deconseilles, explication] of cartes) {
    const c = analyser(texte(nom));
    assert.deepStrictEqual([c.verdict, c.offerts.map((o) => o.deconseille), c.textes.explication],
                           [verdict, deconseilles, explication], nom);
  }
  assert.strictEqual(analyser(texte('reunion_et_decalee')).textes.fichiers,
    'GPX : pour les téléphones et les GPS de ces quinze dernières années. PCX5 : pour les ' +
    'anciens GPS qui ne lisent que lui. La route a 4 points : le fichier GPX en tient 2, le ' +
    'fichier PCX5 2.');

  // The card's figures and how they are computed; a route without altitudes has no
  // walking time, and says why.
  const montee = analyser(texte('montee'));
  assert.strictEqual(montee.textes.marche, '\u2248 2 h 20 de marche (règle DIN 33466, sans les pauses)');
  assert.strictEqual(montee.textes.legende,
                     '5,0 km, D+ 500 m, D\u2212 0 m ; altitude de 1\u202f000 m à 1\u202f500 m.');
  assert.match(montee.textes.calcul, /dénivelé compté par montées et descentes de plus de 5 m/);
  assert.deepStrictEqual([montee.mesures.sommet, montee.mesures.point_bas], [51, 1]);
  assert.strictEqual(analyser(texte('guyane')).textes.marche, 'Pas de temps de marche : la ' +
    'route ne donne aucune altitude, et la règle DIN 33466 compte les montées et les descentes.');

  // Names from anywhere, as the zip will hold the files and the cards will offer
  // them: inside their folder, every component a plain name of Windows', no two
  // alike without case; the titles told apart as chosen.
  const noms = [
    ['d/../../evil.rdn', 'd/../../evil.rdn', ['d/__/__/evil.gpx', 'd/__/__/evil.txt']],
    ['d/..\\..\\evil.rdn', 'd/..\\..\\evil.rdn', ['d/__/__/evil (2).gpx', 'd/__/__/evil (2).txt']],
    ['Alpes/lac.rdn', 'Alpes/lac.rdn', ['Alpes/lac.gpx', 'Alpes/lac.txt']],
    ['Alpes/Lac.rdn', 'Alpes/Lac.rdn', ['Alpes/Lac (2).gpx', 'Alpes/Lac (2).txt']],
    ['Alpes/lac.rdn', 'Alpes/lac (2).rdn', ['Alpes/lac (3).gpx', 'Alpes/lac (3).txt']],
    ['lac.RDN', 'lac.RDN', ['lac.gpx', 'lac.txt']],
    ['CON.rdn', 'CON.rdn', ['CON_.gpx', 'CON_.txt']],
    ['x/aux', 'x/aux', ['x/aux_.gpx', 'x/aux_.txt']],
    ['a:b*c?.rdn', 'a:b*c?.rdn', ['a_b_c_.gpx', 'a_b_c_.txt']],
    ['a\nb<|>".rdn', 'a\nb<|>".rdn', ['a_b____.gpx', 'a_b____.txt']],
    ['/C:/fin. /.rdn', '/C:/fin. /.rdn', ['C_/fin__/.rdn.gpx', 'C_/fin__/.rdn.txt']],
    ['rdn2pcx5.csv', 'rdn2pcx5.csv', ['rdn2pcx5.gpx', 'rdn2pcx5.txt']],
  ];
  for (const [chemin, titre, entrees] of noms) {
    const n = analyser(texte('exacte'), chemin, true);
    assert.strictEqual(n.titre, titre, chemin);
    assert.deepStrictEqual(n.offerts.map((o) => o.entree), entrees, chemin);
    assert.deepStrictEqual(n.offerts.map((o) => o.nom), entrees.map((e) => e.split('/').pop()), chemin);
  }

  const cli = process.env.RDN2PCX5_CLI;
  if (!cli) {
    console.log(`module : ${dorees} routes dorées ; sans RDN2PCX5_CLI, la comparaison au CLI ` +
                'est sautée');
    return;
  }
  const dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'rdn2pcx5-web-'));
  try {
    for (const [nom, contenu] of Object.entries(routes)) {
      const fichier = path.join(dossier, `${nom}.rdn`);
      const octets = Buffer.from(contenu, 'latin1');
      fs.writeFileSync(fichier, octets);
      let sortie;
      try {
        sortie = execFileSync(cli, ['--verifier', fichier], { encoding: 'utf8' });
      } catch (e) {
        sortie = e.stdout; // 3 when a point is in question
      }
      const a = analyser(octets);
      // The findings the module composed against the CLI's lines for them: the same
      // words, "FICHIER:LIGNE: …" there, "ligne LIGNE : …" on the page.
      const lignes = sortie.split('\n').filter((l) => l.startsWith(`${fichier}:`));
      const textes = a.constats.lignes.split('\n').filter((l) => l !== '');
      assert.strictEqual(textes.length, lignes.length, `${nom} : constats`);
      lignes.forEach((ligne, i) => {
        const [, numero, t] = /^[^:]*:(\d+): (.*)$/.exec(ligne.slice(fichier.length));
        assert.strictEqual(textes[i], `ligne ${numero} : ${t}`, `${nom} : constat ${i}`);
      });
      const bilanCli = sortie.split('\n').find((l) => l.startsWith(`${fichier} : `));
      assert.strictEqual(a.textes.bilan, bilanCli.slice(fichier.length + 3), `${nom} : bilan`);
      const compte = (mot) => Number((new RegExp(`(\\d+) ${mot}`).exec(bilanCli) || [0, 0])[1]);
      assert.strictEqual(a.nb_points, compte('points?'), `${nom} : points`);
      assert.strictEqual(a.nb_inexacts, compte('inexacts?'), `${nom} : inexacts`);
      assert.strictEqual(a.nb_ignores, compte('ignorés?'), `${nom} : ignorés`);
      assert.strictEqual(a.nb_sans_altitude, compte('sans altitude'), `${nom} : sans altitude`);
      assert.strictEqual(a.inexacts.reduce((s, x) => s + x, 0), a.nb_inexacts,
                         `${nom} : inexacts dessinés`);
      assert.strictEqual(a.complet, !bilanCli.includes('la route annonce'), `${nom} : complet`);
    }
  } finally {
    fs.rmSync(dossier, { recursive: true });
  }
  console.log(`module : ${dorees} routes dorées, ${Object.keys(routes).length} vérifications`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
