// A zip of files, built a piece at a time so that the page stays responsive: each
// entry marked as made on Unix, whose Info-ZIP then reads its UTF-8 name as such
// (bsdtar, 7-Zip and Python read both), with ordinary file permissions.
import { Zip, ZipDeflate } from '../vendor/fflate.cjs';
import { laisserLaMain } from './tours.js';

const MORCEAU_ZIP = 1 << 19;

// `entrees`: [{ nom, octets }]; `progres(part)` from 0 to 1; `annule()` stops it,
// which then gives null.
export async function archiver(entrees, progres, annule) {
  const morceaux = [];
  let fini;
  const termine = new Promise((ok, ko) => { fini = { ok, ko }; });
  const zip = new Zip((erreur, donnees, final) => {
    if (erreur) {
      fini.ko(erreur);
      return;
    }
    morceaux.push(donnees);
    if (final) {
      fini.ok();
    }
  });
  const total = Math.max(1, entrees.reduce((s, e) => s + e.octets.length, 0));
  let faits = 0;
  for (const { nom, octets } of entrees) {
    const f = new ZipDeflate(nom, { level: 6 });
    f.os = 3;
    f.attrs = 0o100644 << 16;
    zip.add(f);
    let i = 0;
    do {
      const fin = Math.min(i + MORCEAU_ZIP, octets.length);
      f.push(octets.subarray(i, fin), fin === octets.length);
      faits += fin - i;
      i = fin;
      progres(faits / total);
      await laisserLaMain();
      if (annule()) {
        zip.terminate();
        return null;
      }
    } while (i < octets.length);
  }
  zip.end();
  await termine;
  return new Blob(morceaux, { type: 'application/zip' });
}
