// The page's worker: the conversion core compiled to WebAssembly reads each route
// off the page's thread. One call shape, as the page's bridge (pont.js) sends it:
// { id, methode, arguments }, answered by { id, progres } while it works, then
// { id, resultat } or { id, erreur }; { annuler: id } drops a call not started yet.
// Calls run one at a time, in order, and one that fails answers with its error and
// lets the next go.
//
// Files are read straight into the module's room for them, in pieces of 1 MB through
// one buffer: no copy of the route and no fresh memory for it once the first route
// is done.
//
// The module (emscripten's, the WebAssembly inside) comes before this script in the
// worker, as the page carries it apart, where anything may take it out whole: it
// leaves its factory in the worker's scope.
import { CONSTANTES, TEXTES } from './textes.js';

const pret = self.creerRdn2pcx5();
const TYPES = Object.fromEntries(CONSTANTES.formats.map((f) => [f.nom, f.type]));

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
async function surLaRoute(fichier, chemin, progres, travail) {
  const m = await pret;
  const place = m.zone_entree(fichier.size);
  if (!place.zone) {
    return m.echec_route(chemin, place.erreur);
  }
  let taille;
  try {
    taille = await lire(fichier, place.zone, progres);
  } catch (x) {
    return m.echec_lecture(chemin, false);
  }
  return travail(m, taille);
}

// The calls the page can make: each takes its arguments and a progress callback,
// and gives its result with the buffers to hand over.
const methodes = {
  // The check's findings, verdict and texts, the measures, the points to draw and
  // the table's row.
  analyser({ fichier, chemin, points, marques, listes, essai }, progres) {
    return surLaRoute(fichier, chemin, progres,
                      (m, taille) => m.analyser_zone(taille, chemin, points, marques, listes, essai));
  },
  // The route's files in the formats named, each as a Blob of its own.
  ecrire({ fichier, chemin, formats }, progres) {
    return surLaRoute(fichier, chemin, progres, (m, taille) => {
      const r = m.ecrire_zone(taille, chemin, formats);
      if (r.fichiers) {
        r.fichiers = r.fichiers.map((f) => ({
          format: f.format, blob: new Blob([f.octets], { type: TYPES[f.format] }),
        }));
      }
      return r;
    });
  },
  // A route the page could not read: its text and its row.
  async echec({ chemin, element }) {
    return (await pret).echec_lecture(chemin, element);
  },
  // A text with a count, which only the core composes.
  async texte({ methode, args }) {
    const m = await pret;
    return methode === 'resume' ? m.resume(args[0]) : m[methode](...args);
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
    const transferts = resultat && resultat.points ? [resultat.points.buffer, resultat.inexacts.buffer] : [];
    postMessage({ id, resultat }, transferts);
  } catch (x) {
    postMessage({ id, erreur: TEXTES.illisible });
  }
}
onmessage = (e) => {
  if (e.data.annuler !== undefined) {
    annules.add(e.data.annuler);
    return;
  }
  file = file.then(() => executer(e.data));
};
