// The page's worker: the conversion core compiled to WebAssembly (the module, put
// before this code when the page is assembled) converts each route off the page's
// thread. One call shape, as the page's bridge (pont.js) sends it: { id, methode,
// arguments }, answered by { id, progres } while it works, then { id, resultat }
// or { id, erreur }; { annuler: id } drops a call not started yet. Calls run one at
// a time, in order, and one that fails answers with its error and lets the next go.
//
// Files are read straight into the module's room for them, in pieces of 1 MB through
// one buffer: no copy of the route and no fresh memory for it once the first route
// is done.
/* global creerRdn2pcx5 */
const pret = creerRdn2pcx5();
const ILLISIBLE = 'Fichier illisible : le navigateur n\'a pu le lire.';

// The same bytes by slices, where the browser has no byte-stream readers.
async function lireParTranches(fichier, zone, progres) {
  let lu = 0;
  while (lu < fichier.size) {
    const tranche = new Uint8Array(await fichier.slice(lu, lu + (8 << 20)).arrayBuffer());
    if (tranche.length === 0) {
      break;
    }
    zone.set(tranche, lu);
    lu += tranche.length;
    progres(lu);
  }
  return lu;
}
// The file's bytes into the module's room for them; their number.
async function lire(fichier, zone, progres) {
  let lecteur;
  try {
    lecteur = fichier.stream().getReader({ mode: 'byob' });
  } catch (x) {
    return lireParTranches(fichier, zone, progres);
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
        progres(lu);
        annonce = lu;
      }
    }
  } finally {
    self.lecteur = null;
  }
}

// A route's file into the module's room, then `travail(m, taille)` on it: the
// module's answer, or its error.
async function surLaRoute(fichier, progres, travail) {
  const m = await pret;
  const place = m.zone_entree(fichier.size);
  if (!place.zone) {
    return place;
  }
  let taille;
  try {
    taille = await lire(fichier, place.zone, progres);
  } catch (x) {
    return { erreur: ILLISIBLE };
  }
  return travail(m, taille);
}

// The calls the page can make: each takes its arguments and a progress callback,
// and gives its result with the buffers to hand over.
const methodes = {
  // The PCX5 file, the check's findings and texts, the points to draw.
  convertir({ fichier, nom, points, marques, listes }, progres) {
    return surLaRoute(fichier, progres, (m, taille) => {
      const r = m.convertir_zone(taille, nom, points, marques, listes);
      if (r.pcx5) {
        r.pcx5 = new Blob([r.pcx5], { type: 'text/plain' });
      }
      return r;
    });
  },
  // The GPX file alone, asked for when it is to be downloaded.
  gpx({ fichier, nom }, progres) {
    return surLaRoute(fichier, progres, (m, taille) => {
      const r = m.gpx_zone(taille, nom);
      if (r.gpx) {
        r.gpx = new Blob([r.gpx], { type: 'application/gpx+xml' });
      }
      return r;
    });
  },
};

const annules = new Set();
let file = Promise.resolve();
async function executer({ id, methode, arguments: args }) {
  if (annules.delete(id)) {
    postMessage({ id, erreur: 'annulé' });
    return;
  }
  try {
    const resultat = await methodes[methode](args, (lu) => postMessage({ id, progres: lu }));
    const transferts = resultat.points ? [resultat.points.buffer, resultat.inexacts.buffer] : [];
    postMessage({ id, resultat }, transferts);
  } catch (x) {
    postMessage({ id, erreur: ILLISIBLE });
  }
}
onmessage = (e) => {
  if (e.data.annuler !== undefined) {
    annules.add(e.data.annuler);
    return;
  }
  file = file.then(() => executer(e.data));
};
