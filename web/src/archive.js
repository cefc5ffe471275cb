// A zip written in the zip's worker, an entry at a time, its bytes into one Blob
// piece by piece. Each entry is deflated by the browser's own CompressionStream where it has
// 'deflate-raw' (native, and holding no deflate state once the entry is done), by
// fflate's ZipDeflate otherwise; fflate's Zip writes the container. Entries are
// marked as made on Unix, whose Info-ZIP then reads their UTF-8 names as such
// (bsdtar, 7-Zip and Python read both), with ordinary file permissions.
import { Zip, ZipDeflate, ZipPassThrough } from '../vendor/fflate.cjs';

// The Blob takes the zip's bytes every few megabytes: the pieces are let go as it
// grows, so that the archive is never held twice over in ArrayBuffers.
const PALIER = 4 << 20;

// Eight tables of 256, the second to eighth each a byte further on: eight bytes a
// turn ("slicing by 8"), some four times as fast as one.
const TABLES_CRC = (() => {
  const t = new Int32Array(8 * 256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) {
      c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    t[n] = c;
  }
  for (let n = 0; n < 256; ++n) {
    for (let k = 1; k < 8; ++k) {
      t[k * 256 + n] = t[(k - 1) * 256 + n] >>> 8 ^ t[t[(k - 1) * 256 + n] & 0xff];
    }
  }
  return t;
})();

// CRC-32 as zip wants it (the polynomial of IEEE 802.3), which fflate does not
// export; `crc` carries it over pieces.
export function crc32(octets, crc = 0) {
  const t = TABLES_CRC;
  let c = ~crc;
  let i = 0;
  for (const fin = octets.length - 7; i < fin; i += 8) {
    const a = c ^ (octets[i] | octets[i + 1] << 8 | octets[i + 2] << 16 | octets[i + 3] << 24);
    c = t[7 * 256 + (a & 0xff)] ^ t[6 * 256 + (a >>> 8 & 0xff)] ^
        t[5 * 256 + (a >>> 16 & 0xff)] ^ t[4 * 256 + (a >>> 24)] ^
        t[3 * 256 + octets[i + 4]] ^ t[2 * 256 + octets[i + 5]] ^
        t[256 + octets[i + 6]] ^ t[octets[i + 7]];
  }
  for (; i < octets.length; ++i) {
    c = t[(c ^ octets[i]) & 0xff] ^ (c >>> 8);
  }
  return ~c >>> 0;
}

export function deflateNatif() {
  try {
    new CompressionStream('deflate-raw');
    return true;
  } catch (x) {
    return false;
  }
}

// An entry whose bytes come deflated already: its size and CRC are those of the
// bytes before, set beforehand, and what it is given goes on as it is.
class EntreeDeflatee extends ZipPassThrough {
  constructor(nom, taille, crc) {
    super(nom);
    this.compression = 8;
    this.size = taille;
    this.crc = crc;
  }

  push(morceau, final) {
    this.process(morceau, final);
  }
}

function unix(entree) {
  entree.os = 3;
  entree.attrs = 0o100644 << 16;
  return entree;
}

// The browser's deflate of `octets`, piece by piece to `morceau(bytes)`.
async function deflater(octets, morceau) {
  const flux = new CompressionStream('deflate-raw');
  const ecrivain = flux.writable.getWriter();
  const ecrit = ecrivain.write(octets).then(() => ecrivain.close());
  const lecteur = flux.readable.getReader();
  for (;;) {
    const { done, value } = await lecteur.read();
    if (done) {
      break;
    }
    morceau(value);
  }
  await ecrit;
}

// An archive: ajouter(nom, octets) for each entry in turn, awaited, then fermer(),
// which gives the Blob. `natif`: the browser's deflate, where it has one. The bytes
// are read before ajouter's promise ends, and never kept.
export function creerArchive({ natif = deflateNatif() } = {}) {
  let blob = new Blob([]);
  let morceaux = [];
  let enAttente = 0;
  let erreur = null;
  const zip = new Zip((e, donnees) => {
    if (e) {
      erreur = erreur || e;
      return;
    }
    morceaux.push(donnees);
    enAttente += donnees.length;
    if (enAttente >= PALIER) {
      blob = new Blob([blob, ...morceaux]);
      morceaux = [];
      enAttente = 0;
    }
  });
  const verifier = () => {
    if (erreur) {
      throw erreur;
    }
  };
  return {
    async ajouter(nom, octets) {
      if (natif) {
        const entree = unix(new EntreeDeflatee(nom, octets.length, crc32(octets)));
        zip.add(entree);
        await deflater(octets, (m) => entree.push(m, false));
        entree.push(new Uint8Array(0), true);
      } else {
        const entree = unix(new ZipDeflate(nom, { level: 6 }));
        zip.add(entree);
        entree.push(octets, true);
      }
      verifier();
    },
    fermer() {
      zip.end();
      verifier();
      const fini = new Blob([blob, ...morceaux], { type: 'application/zip' });
      morceaux = [];
      return fini;
    },
  };
}

