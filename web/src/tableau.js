// The table of a batch: a row per route, its cells composed by the core, sortable,
// filtered by verdict, each row a link to its card, and the same rows as a CSV file.
import { element } from './elements.js';
import { COLLATION, CONSTANTES, TEXTES } from './textes.js';

const COLONNES = CONSTANTES.colonnes;
// Every route, then the routes of each verdict.
const FILTRES = [['toutes', TEXTES.toutes_les_routes],
                 ...CONSTANTES.verdicts.map((v) => [v.id, v.filtre])];

let lignes = [];
let tri = { colonne: -1, sens: 1 };
let compter = async () => '';

function section() {
  return document.getElementById('tableau');
}

function filtreCourant() {
  const choix = document.getElementById('filtre-verdict').value;
  return (l) => choix === 'toutes' || l.verdict === choix;
}

function rangee(l) {
  const tr = element('tr', { 'data-verdict': l.verdict });
  l.cellules.forEach((texte, i) => {
    const cellule = element(i === 0 ? 'th' : 'td', i === 0 ? { scope: 'row' } : {});
    if (i === 0) {
      cellule.append(element('a', { href: `#${l.id}` }, element('bdi', {}, texte)));
    } else {
      cellule.append(COLONNES[i].nombre ? texte : element('bdi', {}, texte));
    }
    tr.append(cellule);
  });
  l.rangee = tr;
  return tr;
}

async function appliquerFiltre() {
  const garde = filtreCourant();
  let vues = 0;
  for (const l of lignes) {
    l.rangee.hidden = !garde(l);
    vues += l.rangee.hidden ? 0 : 1;
  }
  const total = lignes.length;
  const texte = await compter(vues, total);
  if (lignes.length === total) {
    document.getElementById('compte-tableau').textContent = texte;
  }
}

// Routes more, [{ id, ligne }], each row as the module made it ({ cellules,
// valeurs, csv, verdict }), in the order the table is sorted in: sorted, filtered
// and counted once for them all.
export function ajouterAuTableau(nouvelles) {
  const corps = section().querySelector('tbody');
  for (const { id, ligne } of nouvelles) {
    const l = { id, ...ligne };
    lignes.push(l);
    corps.append(rangee(l));
  }
  if (tri.colonne >= 0) {
    trier(tri.colonne, false);
  }
  section().hidden = lignes.length < 2;
  appliquerFiltre();
}

function trier(colonne, basculer = true) {
  if (basculer) {
    tri = { colonne, sens: tri.colonne === colonne ? -tri.sens : 1 };
  }
  const nombre = COLONNES[colonne].nombre;
  lignes.sort((a, b) => {
    if (!nombre) {
      return tri.sens * COLLATION.compare(a.cellules[colonne], b.cellules[colonne]);
    }
    const [x, y] = [a.valeurs[colonne], b.valeurs[colonne]];
    // Figures that do not exist go last, whichever way.
    if (!Number.isFinite(x) || !Number.isFinite(y)) {
      return Number.isFinite(x) ? -1 : Number.isFinite(y) ? 1 : 0;
    }
    return tri.sens * (x - y);
  });
  const corps = section().querySelector('tbody');
  for (const l of lignes) {
    corps.append(l.rangee);
  }
  section().querySelectorAll('thead th').forEach((th, i) => {
    th.setAttribute('aria-sort', i !== tri.colonne ? 'none'
      : tri.sens > 0 ? 'ascending' : 'descending');
  });
}

export function viderTableau() {
  lignes = [];
  tri = { colonne: -1, sens: 1 };
  section().querySelector('tbody').textContent = '';
  section().hidden = true;
  for (const th of section().querySelectorAll('thead th')) {
    th.setAttribute('aria-sort', 'none');
  }
}

export const nombreDeLignes = () => lignes.length;

// The rows in the order shown, as a French spreadsheet reads them.
export function csvTableau() {
  return CONSTANTES.marque_csv + CONSTANTES.titres_csv + lignes.map((l) => l.csv).join('');
}

// `telecharger(blob, nom)` hands a file to the browser; `compte(vues, total)` gives
// the words of "3 routes sur 6".
export function preparerTableau(telecharger, compte) {
  compter = compte;
  const tete = element('tr');
  COLONNES.forEach(({ titre }, i) => {
    const bouton = element('button', { type: 'button', class: 'tri' }, titre);
    bouton.addEventListener('click', () => trier(i));
    tete.append(element('th', { scope: 'col', 'data-cle': COLONNES[i].cle, 'aria-sort': 'none' },
                        bouton));
  });
  const filtre = element('select', { id: 'filtre-verdict' });
  for (const [valeur, texte] of FILTRES) {
    filtre.append(element('option', { value: valeur }, texte));
  }
  filtre.addEventListener('change', appliquerFiltre);
  const csv = element('button', { type: 'button', id: 'tableau-csv' }, TEXTES.tableau_csv);
  csv.addEventListener('click', () => telecharger(
    new Blob([csvTableau()], { type: 'text/csv' }), 'rdn2pcx5.csv'));
  section().append(
    element('h2', { id: 'titre-tableau' }, TEXTES.titre_tableau),
    element('p', { class: 'outils-tableau' },
            element('label', { for: 'filtre-verdict' }, TEXTES.afficher), filtre, ' ',
            element('span', { id: 'compte-tableau' }), ' ', csv),
    element('div', { class: 'defile' },
            element('table', { 'aria-labelledby': 'titre-tableau' },
                    element('thead', {}, tete), element('tbody'))));
}
