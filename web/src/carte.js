// A route's card: its name, its description, the check's line and what it means,
// its files to download, the points in question folded, its figures, its track and
// its profile. Every text comes composed from the core.
import { adresse } from './adresses.js';
import { element } from './elements.js';
import { ecrire } from './module.js';
import { profil } from './profil.js';
import { situation } from './situation.js';
import { TEXTES } from './textes.js';
import { dessinTrace } from './trace.js';

// The drawings of a large batch not made yet, by card: each made as its card comes
// into view, all before the page is printed.
let aDessiner = new Map();
const observateur = new IntersectionObserver((vues) => {
  for (const v of vues) {
    if (v.isIntersecting && aDessiner.has(v.target)) {
      aDessiner.get(v.target)();
    }
  }
});
window.addEventListener('beforeprint', () => {
  for (const f of [...aDessiner.values()]) {
    f();
  }
});
export function oublierLesDessins() {
  observateur.disconnect();
  aDessiner = new Map();
}

// A file's link: the file made when the link is first followed (most users download
// one of them), then downloaded as any link is; the link says so meanwhile.
function lienFichier(route, o, principal) {
  const classes = [o.deconseille ? 'deconseille' : '', principal ? 'principal' : ''].join(' ').trim();
  const lien = element('a', { href: '#', download: o.nom, class: classes, dir: 'auto' }, o.lien);
  lien.addEventListener('click', async (e) => {
    if (lien.getAttribute('href') !== '#') {
      return;
    }
    e.preventDefault();
    if (lien.dataset.enCours) {
      return;
    }
    lien.dataset.enCours = '1';
    lien.setAttribute('aria-busy', 'true');
    lien.textContent = o.preparation;
    const r = await ecrire(route.idRoute, route.chemin, [o.format]);
    delete lien.dataset.enCours;
    lien.removeAttribute('aria-busy');
    lien.textContent = o.lien;
    if (r.annule) {
      return;
    }
    if (r.erreur) {
      lien.replaceWith(element('span', {}, r.erreur));
      return;
    }
    lien.setAttribute('href', adresse(new Blob([r.fichiers[0].octets], { type: o.type })));
    lien.click();
  });
  return lien;
}

// The points the module kept for drawing that have coordinates.
function pointsADessiner(r) {
  const gardes = [];
  for (let i = 0; i < r.inexacts.length; ++i) {
    const [k, lat, lon, alt, dist] = r.points.subarray(5 * i, 5 * i + 5);
    if (Number.isFinite(lat) && Number.isFinite(lon)) {
      gardes.push({ k, lat, lon, alt, dist, inexact: r.inexacts[i] === 1 });
    }
  }
  return gardes;
}

// The track, the locator and the profile, their cursors tied together.
function dessiner(article, r, idRoute) {
  const points = pointsADessiner(r);
  if (points.length < 2) {
    return;
  }
  const trace = dessinTrace(points, idRoute, r);
  // The locator beside the track on a wide screen, so that the track and the
  // profile are seen together.
  article.append(element('div', { class: 'cartes' }, trace, situation(points)));
  const point = trace.querySelector('.point-profil');
  const p = profil(points, r, idRoute, (q) => {
    point.setAttribute('cx', q.lon * Number(trace.dataset.echelle));
    point.setAttribute('cy', -q.lat);
  });
  if (!p) {
    point.remove();
    return;
  }
  article.append(...p);
  // The pointer over the track moves the profile's cursor to the nearest point.
  const echelle = Number(trace.dataset.echelle);
  trace.addEventListener('pointermove', (e) => {
    const m = trace.getScreenCTM();
    if (!m) {
      return;
    }
    const ici = new DOMPoint(e.clientX, e.clientY).matrixTransform(m.inverse());
    let meilleur = points[0], d = Infinity;
    for (const q of points) {
      const dq = (q.lon * echelle - ici.x) ** 2 + (-q.lat - ici.y) ** 2;
      if (dq < d) {
        d = dq;
        meilleur = q;
      }
    }
    p[1].allerA(meilleur.k);
  });
}

// The route's own description, folded past a few lines: its first words say what
// the fold holds.
const LIGNES_DEPLIEES = 3, CARACTERES_DEPLIES = 240;
function description(texte) {
  const lignes = texte.split('\n');
  if (lignes.length <= LIGNES_DEPLIEES && texte.length <= CARACTERES_DEPLIES) {
    return element('p', { class: 'description', dir: 'auto' }, texte);
  }
  const debut = [...lignes[0]].slice(0, 80).join('');
  return element('details', { class: 'description' },
    element('summary', { dir: 'auto' }, `${debut}\u2026`),
    element('p', { class: 'description', dir: 'auto' }, texte));
}

// The card of a route { fichier, chemin, idRoute } as the module read it (`r`). In a
// large batch (`differer`) a route is drawn once it comes into view: a thousand
// drawings at once would slow the page down.
export function carte(route, r, differer = false) {
  const { idRoute } = route;
  const article = element('article', { id: idRoute, 'aria-labelledby': `${idRoute}-nom` });
  // Its title as the module made it, told apart from another of the same name.
  article.append(element('h2', { id: `${idRoute}-nom` },
                         element('bdi', {}, r.titre || route.chemin)));
  if (r.erreur) {
    article.classList.add('echec');
    article.append(element('p', {}, r.erreur));
    return article;
  }
  if (r.description) {
    article.append(description(r.description));
  }
  // The card's title names the route: its check's line does not again.
  article.append(element('p', { class: `bilan ${r.verdict}` }, r.textes.bilan));
  if (r.textes.explication) {
    article.append(element('p', { class: 'explication' }, r.textes.explication));
  }
  if (r.offerts.length === 0) {
    return article;
  }
  // The file that keeps the route's own numbers first.
  const liens = element('p', { class: 'telechargements' });
  r.offerts.forEach((o, i) => liens.append(lienFichier(route, o, i === 0 && !o.deconseille)));
  article.append(liens);
  article.append(element('p', { class: 'fichiers' }, r.textes.fichiers));
  const lignes = r.constats.lignes.split('\n');
  const details = [...r.constats.points].map((point, i) => ({ point, texte: lignes[i] }));
  if (details.length > 0) {
    const pli = element('details', { class: 'details' },
      element('summary', {}, r.constats.en_cause));
    const liste = element('ol', { 'aria-label': TEXTES.points_en_cause });
    for (const { point, texte } of details) {
      liste.append(element('li', point ? { id: `${idRoute}-point-${point}` } : {}, texte));
    }
    pli.append(liste);
    if (r.constats.autres) {
      pli.append(element('p', {}, r.constats.autres));
    }
    article.append(pli);
  }
  if (r.textes.marche) {
    article.append(element('p', { class: 'marche' }, r.textes.marche));
  }
  if (Number.isFinite(r.mesures.d_plus)) {
    article.append(element('details', { class: 'calcul' },
      element('summary', {}, TEXTES.calcul), element('p', {}, r.textes.calcul)));
  }
  if (differer) {
    article.classList.add('lot');
    aDessiner.set(article, () => {
      observateur.unobserve(article);
      aDessiner.delete(article);
      dessiner(article, r, idRoute);
    });
    observateur.observe(article);
  } else {
    dessiner(article, r, idRoute);
  }
  return article;
}
