// The page's worker: the conversion core compiled to WebAssembly reads each route
// off the page's thread. One call shape, as the page's bridge (pont.js) sends it:
// { id, methode, arguments }, answered by { id, progres } while it works, then
// { id, resultat } or { id, erreur }; { annuler: id } drops a call not started yet.
// Calls run one at a time, in order, and one that fails answers with its error and
// lets the next go.
//
// Each route's file comes once, with its analysis, under the key the page gives it.
// A small one is read whole as soon as it comes, while the core reads the ones before
// it; a large one by pieces of 1 MB straight into the module's room for it. The
// routes' bytes are kept, within a bound, under their keys: their files and the zip
// are written from memory, each route read from its file once.
//
// The module (emscripten's, the WebAssembly inside) comes before this script in the
// worker, as the page carries it apart, where anything may take it out whole: it
// leaves its factory in the worker's scope.
import { archiveDistante } from './archive_distante.js';
import { ROUTES_GARDEES } from './limites.js';
import { CONSTANTES, TEXTES } from './textes.js';

const pret = self.creerRdn2pcx5();

// The routes' files by their keys, for the worker's life: each is sent once.
const fichiers = new Map();
// The routes' bytes by their keys, the one used last at the end; their total.
const gardees = new Map();
let tailleGardee = 0;
function garder(cle, octets) {
  if (octets.length > ROUTES_GARDEES) {
    return;
  }
  oublier(cle);
  gardees.set(cle, octets);
  tailleGardee += octets.length;
  for (const [autre, o] of gardees) {
    if (tailleGardee <= ROUTES_GARDEES) {
      break;
    }
    gardees.delete(autre);
    tailleGardee -= o.length;
  }
}
function oublier(cle) {
  const o = gardees.get(cle);
  if (o) {
    gardees.delete(cle);
    tailleGardee -= o.length;
  }
}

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
    progres([lu, fichier.size]);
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
        progres([lu, fichier.size]);
        annonce = lu;
      }
    }
  } finally {
    self.lecteur = null;
  }
}

// A route into the module's room, then `travail(m, taille)` on it: the module's
// answer, or its error. From the bytes kept under `cle` when there are; from its
// file otherwise, whole in one call when it is small, as real routes are, then
// kept when `garderLes`; a large one by pieces straight into the module's room.
const LU_D_UN_COUP = 8 << 20;
async function surLaRoute({ cle, chemin, prelue }, progres, travail, garderLes = false) {
  const m = await pret;
  const fichier = fichiers.get(cle);
  let octets = gardees.get(cle);
  if (!octets && !fichier) {
    return m.echec_lecture(chemin, false);
  }
  if (!octets && fichier.size <= LU_D_UN_COUP) {
    try {
      octets = new Uint8Array(await (prelue || fichier.arrayBuffer()));
    } catch (x) {
      return m.echec_lecture(chemin, false);
    }
  }
  const place = m.zone_entree(octets ? octets.length : fichier.size);
  if (!place.zone) {
    return m.echec_route(chemin, place.erreur);
  }
  let taille;
  if (octets) {
    place.zone.set(octets);
    taille = octets.length;
  } else {
    try {
      taille = await lire(fichier, place.zone, progres);
    } catch (x) {
      return m.echec_lecture(chemin, false);
    }
    octets = taille <= ROUTES_GARDEES ? place.zone.slice(0, taille) : null;
  }
  if (octets && (garderLes || gardees.has(cle))) {
    garder(cle, octets); // the one used last, now
  }
  return travail(m, taille);
}

// The calls the page can make: each takes its arguments and a progress callback,
// and gives its result with the buffers to hand over.
const methodes = {
  // The check's findings, verdict and texts, the measures, the points to draw and
  // the table's row; the route's bytes kept under `cle`.
  async analyser({ cle, chemin, points, marques, listes, essai, prelue }, progres) {
    const r = await surLaRoute({ cle, chemin, prelue }, progres,
                         (m, taille) => m.analyser_zone(taille, chemin, points, marques, listes, essai),
                         !essai);
    if (essai) {
      fichiers.delete(cle); // a trial's route is no one's
    }
    return r;
  },
  // The route's files in the formats named, their bytes each of their own, handed over.
  ecrire({ cle, chemin, formats }, progres) {
    return surLaRoute({ cle, chemin }, progres, (m, taille) => {
      const r = m.ecrire_zone(taille, chemin, formats);
      if (r.fichiers) {
        r.fichiers = r.fichiers.map((f) => ({ format: f.format, octets: f.octets.slice() }));
        r.transferts = r.fichiers.map((f) => f.octets.buffer);
      }
      return r;
    });
  },
  // The zip of `routes` ([{ cle, chemin, formats, entrees }], each format's
  // file under its entry's name), then of `autres` ([{ nom, texte }]), and of the
  // list of the files left out, those the page names (`laisses`: [[entree,
  // raison]]) and those whose route could not be read again: { blob, annonce }.
  // Progress is the number of routes done.
  async archiver({ routes, autres, laisses, nom }, progres) {
    const m = await pret;
    // Deflated by the zip's worker while this one writes the next files.
    if (!compresseur) {
      return { erreur: TEXTES.sans_compresseur };
    }
    const archive = archiveDistante(compresseur);
    archiveEnCours = archive;
    const nonRelus = [];
    let faites = 0, routesNonRelues = 0;
    try {
      for (const route of routes) {
        let ecrits = null;
        const r = await surLaRoute(route, () => {}, (mod, taille) => {
          ecrits = mod.ecrire_zone(taille, route.chemin, route.formats);
          return ecrits;
        });
        if (ecrits && ecrits.fichiers) {
          // Each a view of the module's memory, valid until the next call into it:
          // copied before that.
          for (const [k, f] of ecrits.fichiers.entries()) {
            await archive.ajouter(route.entrees[k], f.octets);
          }
        } else {
          ++routesNonRelues;
          for (const entree of route.entrees) {
            nonRelus.push([entree, r.erreur]);
          }
        }
        progres(++faites);
      }
      const encodeur = new TextEncoder();
      for (const { nom: n, texte } of autres) {
        await archive.ajouter(n, encodeur.encode(texte));
      }
      if (laisses.length > 0 || nonRelus.length > 0) {
        await archive.ajouter(CONSTANTES.nom_laisses,
                              encodeur.encode(CONSTANTES.marque_csv + m.laisses(laisses, nonRelus)));
      }
      return { blob: await archive.fermer(),
               annonce: m.archive_prete(routes.length - routesNonRelues, nom, routesNonRelues) };
    } catch (x) {
      return { erreur: TEXTES.sans_compresseur };
    } finally {
      archiveEnCours = null;
    }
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

// The port to the zip's worker, when the page has one, and the archive it makes.
let compresseur = null;
let archiveEnCours = null;

const annules = new Set();
let file = Promise.resolve();
async function executer({ id, methode, arguments: args }) {
  if (annules.delete(id)) {
    postMessage({ id, erreur: 'annulé' });
    return;
  }
  try {
    const resultat = await methodes[methode](args, (lu) => postMessage({ id, progres: lu }));
    let transferts = [];
    if (resultat && resultat.points) {
      transferts = [resultat.points.buffer, resultat.inexacts.buffer];
    } else if (resultat && resultat.transferts) {
      transferts = resultat.transferts;
      delete resultat.transferts;
    }
    postMessage({ id, resultat }, transferts);
  } catch (x) {
    postMessage({ id, erreur: TEXTES.illisible });
  }
}
onmessage = (e) => {
  if (e.data.compresseur) {
    compresseur = e.data.compresseur;
    return;
  }
  if (e.data.compresseurPerdu) {
    compresseur = null;
    if (archiveEnCours) {
      archiveEnCours.perdre(TEXTES.sans_compresseur);
    }
    return;
  }
  if (e.data.annuler !== undefined) {
    annules.add(e.data.annuler);
    return;
  }
  // A small route is read as soon as it is asked for, while the core works on the
  // ones before it; its failure is said in its turn.
  const { methode, arguments: args } = e.data;
  if (methode === 'analyser') {
    const cle = args.cle === undefined ? Symbol('sans nom') : args.cle;
    fichiers.set(cle, args.fichier);
    args.cle = cle;
    delete args.fichier;
    if (!gardees.has(cle) && fichiers.get(cle).size <= LU_D_UN_COUP) {
      args.prelue = fichiers.get(cle).arrayBuffer();
      args.prelue.catch(() => {});
    }
  }
  file = file.then(() => executer(e.data));
};
