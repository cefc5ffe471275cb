'use strict';
// The table of a batch: a row per route (its name, folder, points, distance, D+,
// highest altitude, verdict and description), sortable, filtered by verdict, each
// row a link to its card, and the same rows as a CSV file.
/* global element, FORMAT_ENTIER, FORMAT_KM */

const COLLATION_FR = new Intl.Collator('fr', { numeric: true });

const COLONNES = [
  { cle: 'nom', titre: 'Route', texte: true },
  { cle: 'dossier', titre: 'Dossier', texte: true },
  { cle: 'points', titre: 'Points', format: (v) => FORMAT_ENTIER.format(v) },
  { cle: 'km', titre: 'km', format: (v) => (Number.isFinite(v) ? FORMAT_KM.format(v) : '') },
  { cle: 'dPlus', titre: 'D+ (m)', format: (v) => (Number.isFinite(v) ? FORMAT_ENTIER.format(v) : '') },
  { cle: 'altMax', titre: 'Altitude max. (m)',
    format: (v) => (Number.isFinite(v) ? FORMAT_ENTIER.format(v) : '') },
  { cle: 'verdict', titre: 'Verdict', texte: true },
  { cle: 'description', titre: 'Description', texte: true },
];
const FILTRES = [
  ['toutes', 'Toutes les routes', () => true],
  ['en-cause', 'Avec des points en cause', (l) => l.quoi !== 'exacte'],
  ['exactes', 'Exactes', (l) => l.quoi === 'exacte'],
];

let lignesTableau = [];
let tri = { cle: null, sens: 1 };

function sectionTableau() {
  return document.getElementById('tableau');
}

function filtreCourant() {
  const choix = document.getElementById('filtre-verdict').value;
  return FILTRES.find(([v]) => v === choix)[2];
}

function rangee(l) {
  const tr = element('tr', { 'data-quoi': l.quoi });
  COLONNES.forEach(({ cle, format }, i) => {
    const valeur = l[cle];
    const texte = format ? format(valeur) : valeur;
    const cellule = element(i === 0 ? 'th' : 'td', i === 0 ? { scope: 'row' } : {});
    cellule.append(i === 0 ? element('a', { href: `#${l.id}` }, texte) : texte);
    tr.append(cellule);
  });
  l.rangee = tr;
  return tr;
}

function appliquerFiltre() {
  const garde = filtreCourant();
  let vues = 0;
  for (const l of lignesTableau) {
    l.rangee.hidden = !garde(l);
    vues += l.rangee.hidden ? 0 : 1;
  }
  document.getElementById('compte-tableau').textContent =
    `${vues} route${vues >= 2 ? 's' : ''} sur ${lignesTableau.length}`;
}

// One route more, in the order the table is sorted in.
function ajouterAuTableau(l) {
  lignesTableau.push(l);
  const corps = sectionTableau().querySelector('tbody');
  corps.append(rangee(l));
  if (tri.cle) {
    trier(tri.cle, false);
  }
  sectionTableau().hidden = lignesTableau.length < 2;
  appliquerFiltre();
}

function trier(cle, basculer = true) {
  if (basculer) {
    tri = { cle, sens: tri.cle === cle ? -tri.sens : 1 };
  }
  const colonne = COLONNES.find((c) => c.cle === cle);
  const valeur = (l) => l[cle];
  lignesTableau.sort((a, b) => {
    const [x, y] = [valeur(a), valeur(b)];
    if (colonne.texte) {
      return tri.sens * COLLATION_FR.compare(x, y);
    }
    // Numbers that are not there go last, whichever way.
    if (!Number.isFinite(x) || !Number.isFinite(y)) {
      return Number.isFinite(x) ? -1 : Number.isFinite(y) ? 1 : 0;
    }
    return tri.sens * (x - y);
  });
  const corps = sectionTableau().querySelector('tbody');
  for (const l of lignesTableau) {
    corps.append(l.rangee);
  }
  for (const th of sectionTableau().querySelectorAll('thead th')) {
    th.setAttribute('aria-sort', th.dataset.cle !== tri.cle ? 'none'
      : tri.sens > 0 ? 'ascending' : 'descending');
  }
}

function viderTableau() {
  lignesTableau = [];
  tri = { cle: null, sens: 1 };
  sectionTableau().querySelector('tbody').textContent = '';
  sectionTableau().hidden = true;
  for (const th of sectionTableau().querySelectorAll('thead th')) {
    th.setAttribute('aria-sort', 'none');
  }
}

// The rows as a spreadsheet reads them in French: ";" between fields, decimal
// commas, UTF-8 with its mark.
function csvTableau() {
  const champ = (v) => {
    const t = String(v ?? '');
    return /[";\r\n]/.test(t) ? `"${t.replace(/"/g, '""')}"` : t;
  };
  const nombre = (v, d) => (Number.isFinite(v) ? v.toFixed(d).replace('.', ',') : '');
  const lignes = [COLONNES.map((c) => c.titre).join(';')];
  for (const l of lignesTableau) {
    lignes.push([l.nom, l.dossier, String(l.points), nombre(l.km, 1), nombre(l.dPlus, 0),
                 nombre(l.altMax, 0), l.verdict, l.description].map(champ).join(';'));
  }
  return '\ufeff' + lignes.join('\r\n') + '\r\n';
}

function preparerTableau(telecharger) {
  const tete = element('tr');
  for (const { cle, titre } of COLONNES) {
    const bouton = element('button', { type: 'button', class: 'tri' }, titre);
    bouton.addEventListener('click', () => trier(cle));
    tete.append(element('th', { scope: 'col', 'data-cle': cle, 'aria-sort': 'none' }, bouton));
  }
  const filtre = element('select', { id: 'filtre-verdict' });
  for (const [valeur, texte] of FILTRES) {
    filtre.append(element('option', { value: valeur }, texte));
  }
  filtre.addEventListener('change', appliquerFiltre);
  const csv = element('button', { type: 'button', id: 'tableau-csv' }, 'Tableau (CSV)');
  csv.addEventListener('click', () => telecharger(new Blob([csvTableau()], { type: 'text/csv' }),
                                                  'rdn2pcx5.csv'));
  sectionTableau().append(
    element('h2', { id: 'titre-tableau' }, 'Tableau des routes'),
    element('p', { class: 'outils-tableau' },
            element('label', { for: 'filtre-verdict' }, 'Afficher : '), filtre, ' ',
            element('span', { id: 'compte-tableau' }), ' ', csv),
    element('div', { class: 'defile' },
            element('table', { 'aria-labelledby': 'titre-tableau' },
                    element('thead', {}, tete), element('tbody'))));
}
