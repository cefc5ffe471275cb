// The page's worker: the conversion core compiled to WebAssembly (the module, put
// before this code when the page is assembled) converts each route off the page's
// thread. Files are read straight into the module's room for them, in pieces of
// 1 MB through one buffer: no copy of the route and no fresh memory for it once the
// first route is done.
/* global creerRdn2pcx5 */
const pret = creerRdn2pcx5();
const ILLISIBLE = 'Fichier illisible : le navigateur n\'a pu le lire.';
// The same bytes by slices, where the browser has no byte-stream readers.
async function lireParTranches(fichier, zone, id) {
  let lu = 0;
  while (lu < fichier.size) {
    const tranche = new Uint8Array(await fichier.slice(lu, lu + (8 << 20)).arrayBuffer());
    if (tranche.length === 0) {
      break;
    }
    zone.set(tranche, lu);
    lu += tranche.length;
    postMessage({ id, lu });
  }
  return lu;
}
// The file's bytes into the module's room for them; their number.
async function lire(fichier, zone, id) {
  let lecteur;
  try {
    lecteur = fichier.stream().getReader({ mode: 'byob' });
  } catch (x) {
    return lireParTranches(fichier, zone, id);
  }
  // A pending read whose reader nothing else holds may be collected, and then
  // never ends.
  self.lecteur = lecteur;
  let morceau = new ArrayBuffer(1 << 20), lu = 0, annonce = 0;
  try {
    for (;;) {
      const { done, value } = await lecteur.read(new Uint8Array(morceau));
      if (done) {
        return lu;
      }
      zone.set(value, lu); // a file grown since it was chosen throws here
      lu += value.length;
      morceau = value.buffer;
      if (lu - annonce >= (8 << 20)) {
        postMessage({ id, lu });
        annonce = lu;
      }
    }
  } finally {
    self.lecteur = null;
  }
}
// One route at a time: they share the module's room.
// With "gpx", the route's GPX track alone, asked for when it is to be downloaded.
async function convertir({ id, fichier, points, marques, listes, nom, gpx }) {
  const m = await pret;
  let r = m.zone_entree(fichier.size);
  if (r.zone) {
    try {
      const taille = await lire(fichier, r.zone, id);
      if (gpx) {
        r = m.gpx_zone(taille, nom);
        if (r.gpx) {
          r.gpx = new Blob([r.gpx], { type: 'application/gpx+xml' });
        }
      } else {
        r = m.convertir_zone(taille, points, marques, listes);
        if (r.pcx5) {
          r.pcx5 = new Blob([r.pcx5], { type: 'text/plain' });
        }
      }
    } catch (x) {
      r = { erreur: ILLISIBLE };
    }
  }
  postMessage({ id, r }, r.points ? [r.points.buffer, r.inexacts.buffer] : []);
}
let file = Promise.resolve();
onmessage = (e) => {
  file = file.then(() => convertir(e.data))
    .catch(() => postMessage({ id: e.data.id, r: { erreur: ILLISIBLE } }));
};
