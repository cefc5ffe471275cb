// The core's calls from the page, made by its worker (the module and its own script,
// both carried by the page). The worker is started anew by "Effacer", which gives
// back the memory the module had taken.
import { CONSTATS_LISTES, POINTS_DESSINES, TRIANGLES_MAX } from './limites.js';
import { creerPont } from './pont.js';
import { TEXTES } from './textes.js';

let pont = null;

export function demarrer() {
  if (pont) {
    pont.arreter();
  }
  pont = creerPont(document.getElementById('module').textContent + '\n' +
                   document.getElementById('travailleur').textContent, TEXTES.sans_travailleur);
}

// What the card, the drawing and the table show of a route chosen as `chemin`; the
// reading's progress in `barre` for a large one. A trial run (`essai`) takes no
// name of the batch's.
export function analyser(fichier, chemin, barre = null, essai = false) {
  return pont.appeler('analyser', {
    fichier, chemin, points: POINTS_DESSINES, marques: TRIANGLES_MAX, listes: CONSTATS_LISTES, essai,
  }, { progres: (lu) => { if (barre) { barre.value = lu; } } });
}

// The route's files in the formats named: { fichiers: [{ format, blob }] }.
export function ecrire(fichier, chemin, formats) {
  return pont.appeler('ecrire', { fichier, chemin, formats });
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
