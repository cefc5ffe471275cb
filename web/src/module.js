// The core's calls from the page, made by its worker (the module and its own script,
// both carried by the page). The worker is started anew by "Effacer", which gives
// back the memory the module had taken.
import { CONSTATS_LISTES, POINTS_DESSINES, TRIANGLES_MAX } from './limites.js';
import { creerPont } from './pont.js';
import { TEXTES } from './textes.js';

let pont = null;
let compresseur = null;

// The zip's worker, tied to the page's by a channel of their own; none where the
// browser cannot start it, and an archive is then said impossible.
function demarrerCompresseur() {
  const adresse = URL.createObjectURL(new Blob([document.getElementById('compresseur').textContent],
                                               { type: 'text/javascript' }));
  try {
    const w = new Worker(adresse);
    compresseur = w;
    const canal = new MessageChannel();
    w.postMessage({ port: canal.port2 }, [canal.port2]);
    pont.signaler({ compresseur: canal.port1 }, [canal.port1]);
    // Gone: the archive it was making fails, said, rather than waiting for ever.
    w.onerror = () => pont.signaler({ compresseurPerdu: true });
  } catch (x) {
    compresseur = null;
  } finally {
    URL.revokeObjectURL(adresse);
  }
}

export function demarrer() {
  if (pont) {
    pont.arreter();
  }
  if (compresseur) {
    compresseur.terminate();
  }
  pont = creerPont(document.getElementById('module').textContent + '\n' +
                   document.getElementById('travailleur').textContent, TEXTES.sans_travailleur);
  demarrerCompresseur();
}

// What the card, the drawing and the table show of a route chosen as `chemin`;
// `progres(lu, taille)` as a large one is read. The worker keeps its bytes under
// `cle`, for its files. A trial run (`essai`) takes no name of the batch's.
export function analyser(fichier, chemin, { progres = () => {}, essai = false, cle } = {}) {
  return pont.appeler('analyser', {
    cle, fichier, chemin, points: POINTS_DESSINES, marques: TRIANGLES_MAX, listes: CONSTATS_LISTES, essai,
  }, { progres: ([lu, taille]) => progres(lu, taille) });
}

// The files of the route analysed under `cle`, in the formats named: { fichiers:
// [{ format, octets }] }. Its file was sent once, with its analysis.
export function ecrire(cle, chemin, formats) {
  return pont.appeler('ecrire', { cle, chemin, formats });
}

// The zip of the routes' files, the other entries and the list of what it leaves
// out: { blob, annonce }. `progres(k)`: k routes done.
export function archiver(routes, autres, laisses, nom, progres) {
  return pont.appeler('archiver', { routes, autres, laisses, nom }, { progres });
}

// A route the page could not read at all: its text and its row of the table.
export function echec(chemin, element) {
  return pont.appeler('echec', { chemin, element });
}

// A text with a count, as the core composes it: texte('routes_sur', [3, 6]). The
// worker's message when it cannot.
export async function texte(methode, args) {
  const r = await pont.appeler('texte', { methode, args });
  return typeof r === 'string' ? r : (r.erreur || '');
}
