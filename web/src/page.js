// The page: files read here, converted off the page's thread by the core compiled
// to WebAssembly, their results shown in turn. Nothing is sent anywhere.
import { rendreAdresses, telecharger } from './adresses.js';
import { carte, oublierLesDessins } from './carte.js';
import { preparerChoix } from './choix.js';
import { element } from './elements.js';
import { preparerFile, routesConverties, routesEnAttente, viderFile } from './file.js';
import { analyser, archiver, demarrer, texte } from './module.js';
import { csvTableau, nombreDeLignes, preparerTableau, viderTableau } from './tableau.js';
import { CONSTANTES, TEXTES, remplir } from './textes.js';

// The module compiled and its first memory had when the page loads, not when the
// first route comes: a small route of its own goes through the whole reading, and
// its card is drawn once out of sight, so that the page's own code and the drawing's
// first layout are paid at load too.
function echauffer() {
  let essai = '';
  for (let k = 0; k < 2000; ++k) {
    essai += `\t\t<POSITION>45.${100000 + k},6.${200000 + k}</POSITION>\r\n` +
             `\t\t<ALTITUDE>${(1000 + k).toFixed(3)}</ALTITUDE>\r\n`;
  }
  analyser(new File([essai], 'essai.rdn'), 'essai.rdn', { essai: true }).then((r) => {
    if (r.erreur || r.annule) {
      return;
    }
    const brouillon = element('div', { class: 'brouillon', 'aria-hidden': 'true' });
    document.body.append(brouillon);
    brouillon.append(carte({ fichier: null, chemin: 'essai.rdn', idRoute: 'essai' }, r));
    requestAnimationFrame(() => {
      brouillon.remove();
      document.documentElement.dataset.pret = '1';
    });
  });
}

// "Tout télécharger" once two routes are done; "Effacer" once the queue is idle.
function majBoutons() {
  document.getElementById('tout').hidden = routesConverties.length < 2;
  document.getElementById('effacer').hidden = routesConverties.length === 0 &&
    document.getElementById('resultats').children.length === 0;
  document.getElementById('effacer').disabled = routesEnAttente() > 0;
}

// Every route's files, byte for byte, in one zip made by the worker, under the names
// their cards give them (the folders chosen keeping their layout), and the table; a
// file its card says not to use is left out, and a text entry says which and why.
// "Effacer" meanwhile drops it: `generation` tells.
let generation = 0;
async function toutTelecharger() {
  const bouton = document.getElementById('tout');
  const annonces = document.getElementById('annonces');
  const mienne = generation;
  bouton.disabled = true;
  const routes = [], laisses = [];
  for (const route of routesConverties) {
    const pris = route.offerts.filter((o) => !o.deconseille);
    for (const o of route.offerts.filter((x) => x.deconseille)) {
      laisses.push([o.entree, route.explication]);
    }
    routes.push({ cle: route.idRoute, chemin: route.chemin, formats: pris.map((o) => o.format),
                  entrees: pris.map((o) => o.entree) });
  }
  const autres = nombreDeLignes() >= 2 ? [{ nom: CONSTANTES.nom_tableau, texte: csvTableau() }] : [];
  const nom = 'rdn2pcx5.zip';
  const r = await archiver(routes, autres, laisses, nom, (k) => {
    if (generation === mienne) {
      annonces.textContent = remplir(TEXTES.preparation_archive, { k, n: routes.length });
    }
  });
  if (generation !== mienne || r.annule) {
    return;
  }
  bouton.disabled = false;
  if (r.erreur) {
    annonces.textContent = r.erreur;
    return;
  }
  telecharger(r.blob, nom);
  annonces.textContent = r.annonce;
}

// The results cleared, their addresses given back, the module's memory too; the
// focus back on the chooser.
function effacer() {
  rendreAdresses();
  viderFile();
  oublierLesDessins();
  viderTableau();
  ++generation;
  document.getElementById('tout').disabled = false;
  document.getElementById('resultats').textContent = '';
  demarrer();
  echauffer();
  document.getElementById('annonces').textContent = TEXTES.effaces;
  majBoutons();
  document.getElementById('choisir').focus();
}

demarrer();
echauffer();
preparerFile(majBoutons);
preparerTableau(telecharger, (vues, total) => texte('routes_sur', [vues, total]));
preparerChoix();
document.getElementById('tout').addEventListener('click', toutTelecharger);
document.getElementById('effacer').addEventListener('click', effacer);
