// One queue for every choice: the files converted in the order they were chosen,
// each in the place made for it when it was chosen; then what the batch came to, said
// in the live region. The worker is asked for a few routes ahead, so that it never
// waits on the page; what is done is shown together, a few times a second.
import { carte } from './carte.js';
import { element } from './elements.js';
import { analyser, echec, texte } from './module.js';
import { ajouterAuTableau } from './tableau.js';
import { TEXTES, remplir } from './textes.js';
import { laisserLaMain } from './tours.js';

// Routes asked of the worker ahead of the one shown: enough that it never waits,
// few enough that their results do not pile up.
const EN_AVANCE = 8;

let file = Promise.resolve();
let prochainePlace = 0;
let enAttente = 0; // files chosen and not converted yet
let majBoutons = () => {};

// The routes converted, for "Tout télécharger": { idRoute, chemin, offerts,
// explication }.
export let routesConverties = [];
export const routesEnAttente = () => enAttente;

// What the batch shows as it goes (the cards done with their rows, the route being
// read), put in place together, at a frame at least a tenth of a second after the
// last such: a batch of hundreds is laid out a few times a second, not once a card.
// A hidden page has no frames, and takes them within a tenth of a second more.
const INTERVALLE_POSES = 100;
let aPoser = [];
let enCours = null; // the route being read: its place and the live region's text
let poses = null;
let dernierePose = -Infinity;
function poser(ancien, nouveau, ligne) {
  if (ancien) {
    aPoser.push({ ancien, nouveau, ligne });
  }
  if (!poses) {
    poses = new Promise((fini) => {
      let fait = false;
      const tout = () => {
        if (fait) {
          return;
        }
        fait = true;
        const lot = aPoser;
        aPoser = [];
        poses = null;
        dernierePose = performance.now();
        for (const p of lot) {
          p.ancien.replaceWith(p.nouveau);
        }
        const lignes = lot.filter((p) => p.ligne).map((p) => p.ligne);
        if (lignes.length > 0) {
          ajouterAuTableau(lignes);
        }
        if (enCours) {
          enCours.place.attente.lastChild.textContent = TEXTES.en_cours;
          document.getElementById('annonces').textContent = enCours.annonce;
          enCours = null;
        }
        majBoutons();
        fini();
      };
      const attente = Math.max(0, dernierePose + INTERVALLE_POSES - performance.now());
      setTimeout(() => {
        requestAnimationFrame(tout);
        setTimeout(tout, 100);
      }, attente);
    });
  }
  return poses;
}

// The route now read, said with the next cards.
function montrerEnCours(place) {
  enCours = { place, annonce: remplir(TEXTES.conversion_de, { nom: place.chemin }) };
  poser(null);
}

export function preparerFile(maj) {
  majBoutons = maj;
}

export function viderFile() {
  routesConverties = [];
  aPoser = [];
  enCours = null;
}

// The reading's progress of a large route, in its place.
function barre(place, lu, taille) {
  if (!place.barre) {
    place.barre = element('progress', { max: String(taille),
                                        'aria-label': remplir(TEXTES.lecture_de, { nom: place.chemin }) });
    place.attente.lastChild.before(place.barre);
  }
  place.barre.value = lu;
}

// A card and a row for what the worker could not read at all; none when it is gone.
async function carteDEchec(place, texteEchec, element_ = false) {
  const r = await echec(place.chemin, element_);
  const article = carte(place, r.ligne ? r : { erreur: texteEchec });
  return { article, annonce: r.annonce || texteEchec, verdict: 'illisible',
           ligne: r.ligne ? { id: place.idRoute, ligne: r.ligne } : null };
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
    // A file's size is not asked here: on this thread each costs a call to the
    // disk, and a batch has hundreds. A large one shows its bar as it is read.
    place.attente = element('article', {}, element('h2', {}, element('bdi', {}, place.chemin)),
                            element('p', {}, TEXTES.en_attente));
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
    const demandes = new Map();
    let suivante = 0;
    const demander = () => {
      for (; suivante < places.length && demandes.size < EN_AVANCE; ++suivante) {
        const place = places[suivante];
        if (!place.illisible) {
          demandes.set(place, analyser(place.fichier, place.chemin,
                                       { progres: (lu, taille) => barre(place, lu, taille),
                                         cle: place.idRoute }));
        }
      }
    };
    for (const place of places) {
      demander();
      let issue;
      if (place.illisible) {
        issue = await carteDEchec(place, TEXTES.element_illisible, true);
      } else {
        montrerEnCours(place);
        try {
          const r = await demandes.get(place);
          demandes.delete(place);
          if (r.annule) {
            --enAttente;
            continue;
          }
          if (r.erreur && !r.ligne) { // the worker is gone
            issue = { article: carte(place, r), annonce: r.erreur, verdict: 'illisible' };
          } else {
            issue = { article: carte(place, r, differer), annonce: r.erreur ? r.annonce : r.textes.annonce,
                      verdict: r.ligne.verdict, ligne: { id: place.idRoute, ligne: r.ligne } };
            if (!r.erreur && r.offerts.length > 0) {
              routesConverties.push({ idRoute: place.idRoute, chemin: place.chemin,
                                      offerts: r.offerts, explication: r.textes.explication });
            }
          }
        } catch (x) { // a failure of the page's own stays with its file
          demandes.delete(place);
          issue = await carteDEchec(place, TEXTES.illisible);
        }
      }
      --enAttente;
      issues.push(issue);
      if (enCours && enCours.place === place) {
        enCours = null; // done before it was said
      }
      poser(place.attente, issue.article, issue.ligne);
      // Results that came together are not all built in one task.
      await laisserLaMain();
    }
    await poser(null); // the last rows too
    if (issues.length === 1) {
      annonces.textContent = issues[0].annonce;
    } else if (issues.length > 1) {
      annonces.textContent = await texte('resume', [issues.map((i) => i.verdict)]);
    }
  });
  return file;
}
