// One queue for every choice: the files converted one at a time, in the order they
// were chosen, each in the place made for it when it was chosen; then what the batch
// came to, said in the live region.
import { carte } from './carte.js';
import { element } from './elements.js';
import { analyser, echec, texte } from './module.js';
import { ajouterAuTableau } from './tableau.js';
import { TEXTES, remplir } from './textes.js';

let file = Promise.resolve();
let prochainePlace = 0;
let enAttente = 0; // files chosen and not converted yet
let majBoutons = () => {};

// The routes converted, for "Tout télécharger": { fichier, chemin, offerts,
// explication }.
export let routesConverties = [];
export const routesEnAttente = () => enAttente;

export function preparerFile(maj) {
  majBoutons = maj;
}

export function viderFile() {
  routesConverties = [];
}

// A card and a row for what the worker could not read at all; none when it is gone.
async function carteDEchec(place, texteEchec, element_ = false) {
  const r = await echec(place.chemin, element_);
  const article = carte(place, r.ligne ? r : { erreur: texteEchec });
  if (r.ligne) {
    ajouterAuTableau(place.idRoute, r.ligne);
  }
  return { article, annonce: r.annonce || texteEchec, verdict: 'illisible' };
}

// `fichiers`: the files chosen, each with its path in a folder chosen or dropped;
// `ignores`: how many other files such a folder held; `illisibles`: the paths of its
// entries the browser could not read.
export async function traiter(fichiers, ignores = 0, illisibles = []) {
  const annonces = document.getElementById('annonces');
  const resultats = document.getElementById('resultats');
  if (ignores > 0) {
    const p = element('p', { class: 'ignores' });
    resultats.append(p);
    texte('fichiers_ignores', [ignores]).then((t) => { p.textContent = t; });
  }
  const places = [];
  for (const chemin of illisibles) {
    places.push({ chemin, illisible: true });
  }
  if (fichiers.length === 0 && (ignores > 0 || illisibles.length > 0)) {
    annonces.textContent = illisibles.length > 0 ? TEXTES.aucune_route_lisible : TEXTES.aucune_route;
  }
  const differer = fichiers.length > 20;
  for (const { fichier, chemin } of fichiers) {
    places.push({ fichier, chemin });
  }
  for (const place of places) {
    place.idRoute = `route-${prochainePlace++}`;
    place.attente = element('article', {}, element('h2', {}, element('bdi', {}, place.chemin)));
    if (place.fichier && place.fichier.size > 2e6) {
      place.barre = element('progress', { max: String(place.fichier.size), value: '0',
                                          'aria-label': remplir(TEXTES.lecture_de, { nom: place.chemin }) });
      place.attente.append(place.barre);
    }
    place.attente.append(element('p', {}, TEXTES.en_attente));
    resultats.append(place.attente);
  }
  if (places.length === 0) {
    majBoutons();
    return;
  }
  enAttente += places.length;
  majBoutons();
  file = file.then(async () => {
    const issues = [];
    for (const place of places) {
      let issue;
      if (place.illisible) {
        issue = await carteDEchec(place, TEXTES.element_illisible, true);
      } else {
        annonces.textContent = remplir(TEXTES.conversion_de, { nom: place.chemin });
        place.attente.lastChild.textContent = TEXTES.en_cours;
        try {
          const r = await analyser(place.fichier, place.chemin, place.barre);
          if (r.annule) {
            --enAttente;
            continue;
          }
          if (r.erreur && !r.ligne) { // the worker is gone
            issue = { article: carte(place, r), annonce: r.erreur, verdict: 'illisible' };
          } else {
            issue = { article: carte(place, r, differer), annonce: r.erreur ? r.annonce : r.textes.annonce,
                      verdict: r.ligne.verdict };
            ajouterAuTableau(place.idRoute, r.ligne);
            if (!r.erreur && r.offerts.length > 0) {
              routesConverties.push({ fichier: place.fichier, chemin: place.chemin, offerts: r.offerts,
                                      explication: r.textes.explication });
            }
          }
        } catch (x) { // a failure of the page's own stays with its file
          issue = await carteDEchec(place, TEXTES.illisible);
        }
      }
      place.attente.replaceWith(issue.article);
      issues.push(issue);
      --enAttente;
      majBoutons();
    }
    if (issues.length === 1) {
      annonces.textContent = issues[0].annonce;
    } else if (issues.length > 1) {
      annonces.textContent = await texte('resume', [issues.map((i) => i.verdict)]);
    }
  });
  return file;
}
