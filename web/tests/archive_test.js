// The zip's worker's archive under node, with the browser's deflate stream and with
// fflate's where a browser has none: the same entries come back byte for byte from
// fflate, Info-ZIP's unzip and Python, their CRC-32 checked; an entry larger than
// the pieces the Blob takes, an empty one and a UTF-8 name included. Then CRC-32 on
// the standard check value and over pieces.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

(async () => {
  const { creerArchive, crc32, deflateNatif } = await import('../src/archive.js');
  const { unzipSync } = require('../vendor/fflate.cjs');

  const texte = new TextEncoder();
  assert.strictEqual(crc32(texte.encode('123456789')), 0xcbf43926);
  assert.strictEqual(crc32(new Uint8Array(0)), 0);
  // Bytes that deflate cannot shrink, past the 4 MB the Blob takes at a time.
  const bruit = new Uint8Array(5 << 20);
  let x = 1;
  for (let i = 0; i < bruit.length; ++i) {
    x = (x * 1103515245 + 12345) >>> 0;
    bruit[i] = x >>> 24;
  }
  for (const coupe of [0, 1, 7, 8, 9, 1000003]) {
    assert.strictEqual(crc32(bruit.subarray(coupe), crc32(bruit.subarray(0, coupe))), crc32(bruit),
                       `coupée à ${coupe}`);
  }

  const ligne = '      <trkpt lat="45.123456" lon="6.123456"><ele>1234.567</ele></trkpt>\n';
  const entrees = [
    ['rando/été.gpx', texte.encode(ligne.repeat(4000))],
    ['vide.txt', new Uint8Array(0)],
    ['un.txt', texte.encode('x')],
    ['bruit.bin', bruit],
  ];
  // A node without the stream's raw deflate (before 20.12) tries fflate's alone.
  const natifs = deflateNatif() ? [true, false] : [false];
  const travail = fs.mkdtempSync(path.join(os.tmpdir(), 'rdn2pcx5-archive-'));
  try {
    for (const natif of natifs) {
      const archive = creerArchive({ natif });
      for (const [nom, octets] of entrees) {
        await archive.ajouter(nom, octets);
      }
      const octets = new Uint8Array(await archive.fermer().arrayBuffer());
      const lus = unzipSync(octets);
      assert.deepStrictEqual(Object.keys(lus), entrees.map(([nom]) => nom), `natif ${natif}`);
      for (const [nom, attendu] of entrees) {
        assert.ok(Buffer.from(lus[nom]).equals(Buffer.from(attendu)), `${nom}, natif ${natif}`);
      }
      // Deflated: the text shrinks, the noise barely grows.
      assert.ok(octets.length < bruit.length + 40000, `taille ${octets.length}, natif ${natif}`);
      const zip = path.join(travail, `a-${natif}.zip`);
      fs.writeFileSync(zip, octets);
      execFileSync('unzip', ['-tq', zip], { stdio: 'pipe' });
      const dest = path.join(travail, `x-${natif}`);
      execFileSync('unzip', ['-q', zip, '-d', dest]);
      assert.ok(fs.readFileSync(path.join(dest, 'rando', 'été.gpx')).equals(Buffer.from(entrees[0][1])));
      const python = execFileSync('/usr/bin/python3', ['-c',
        'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); print(z.testzip(), ' +
        '[(i.filename, i.create_system, oct(i.external_attr >> 16)) for i in z.infolist()])', zip],
      { encoding: 'utf8' });
      assert.match(python, /^None \[\('rando\/été\.gpx', 3, '0o100644'\)/, python);
    }
  } finally {
    fs.rmSync(travail, { recursive: true, force: true });
  }
  console.log(`archive : ${entrees.length} entrées, ${natifs.length} deflate(s), relues par fflate, unzip et Python`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
