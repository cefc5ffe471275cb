// The altitude profile of a route, its summit and lowest point marked, and its
// cursor.
import { element } from './elements.js';
import { FORMAT_ENTIER, FORMAT_KM, bornes, graduations, pasRond } from './echelles.js';

// Altitude along the distance, when the route's altitude texts are numbers: axes in
// km and m, the route's distance, D+ and D- measured on every point, and a cursor
// (pointer, touch or arrow keys) that shows the point on the track too.
export function profil(points, r, idRoute, marqueur) {
  const avecAlt = points.filter((p) => Number.isFinite(p.alt));
  if (avecAlt.length < 2) {
    return null;
  }
  // The range over every point of the route, as the module measured it; the drawn
  // points keep each slice's lowest and highest.
  const m = r.mesures;
  const [min, max] = Number.isFinite(m.altitude_min) ? [m.altitude_min, m.altitude_max]
    : bornes(avecAlt.map((p) => p.alt));
  const distance = Number.isFinite(m.distance_km) ? m.distance_km : 0;
  const longueur = Math.max(distance, avecAlt[avecAlt.length - 1].dist, 1e-6);
  const pasAlt = pasRond(max - min, 4), bas = Math.floor(min / pasAlt) * pasAlt;
  const haut = Math.max(Math.ceil(max / pasAlt) * pasAlt, bas + pasAlt);
  // Laid out in CSS pixels, at the width the page gives it, and again when that
  // changes: its labels keep their size and stay inside at any width and zoom.
  const HAUTEUR = 180, POLICE = 12, H = 8, B = HAUTEUR - POLICE - 12;
  const etiquettes = graduations(bas, haut, pasAlt).map((t) => ({ ...t, texte: `${t.texte} m` }));
  const G = Math.max(...etiquettes.map((t) => t.texte.length)) * POLICE * 0.6 + 10;
  let largeur = 1000, D = largeur - 16;
  const x = (km) => G + (km / longueur) * (D - G);
  const y = (alt) => B - ((alt - bas) / (haut - bas)) * (B - H);
  const svg = element('svg:svg', {
    role: 'img', class: 'profil-svg', 'aria-labelledby': `${idRoute}-titre-profil`,
  });
  svg.append(element('svg:title', { id: `${idRoute}-titre-profil` }, r.textes.titre_profil));
  const axes = element('svg:g', { class: 'axes', 'aria-hidden': 'true' });
  const ligne = element('svg:polyline', { class: 'profil' });
  const repere = element('svg:line', { class: 'curseur', y1: H, y2: B, x1: G, x2: G });
  const reperes = element('svg:g', { class: 'reperes-profil', 'aria-hidden': 'true' });
  svg.append(axes, ligne, reperes, repere);
  // The summit and the lowest point, each with its altitude, on the side away from
  // the line.
  const marques = [[m.sommet, 'sommet', r.textes.sommet, -1], [m.point_bas, 'point-bas', r.textes.point_bas, 1]]
    .map(([k, classe, texte, cote]) => ({ p: avecAlt.find((q) => q.k === k), classe, texte, cote }))
    .filter((q) => q.p && q.texte);
  const disposer = () => {
    svg.setAttribute('viewBox', `0 0 ${largeur} ${HAUTEUR}`);
    axes.textContent = '';
    for (const { valeur, texte } of etiquettes) {
      axes.append(element('svg:line', { x1: G, x2: D, y1: y(valeur), y2: y(valeur), class: 'grille' }));
      axes.append(element('svg:text', { x: G - 6, y: y(valeur) + POLICE * 0.35, 'text-anchor': 'end' },
                          texte));
    }
    // Labels at a round step, as many as fit about 70 px apart, each at its value.
    const pasKm = pasRond(longueur, Math.max(2, Math.floor((D - G) / 70)));
    for (const { valeur, texte } of graduations(0, longueur, pasKm)) {
      axes.append(element('svg:text', { x: x(valeur), y: B + POLICE + 6, 'text-anchor': 'middle' },
                          `${texte} km`));
    }
    ligne.setAttribute('points', avecAlt.map((p) => `${x(p.dist).toFixed(1)},${y(p.alt).toFixed(1)}`).join(' '));
    reperes.textContent = '';
    for (const { p, classe, texte, cote } of marques) {
      const px = x(p.dist), py = y(p.alt);
      // Inside the drawing, on the side of the point that has room.
      const ancre = px > (G + D) / 2 ? 'end' : 'start';
      const ty = Math.min(B - 2, Math.max(H + POLICE, py + cote * (POLICE + 2) + (cote < 0 ? 0 : POLICE * 0.3)));
      reperes.append(element('svg:g', { class: classe },
        element('svg:circle', { cx: px, cy: py, r: 3.5 }),
        element('svg:text', { x: px + (ancre === 'end' ? -6 : 6), y: ty, 'text-anchor': ancre }, texte)));
    }
  };
  disposer();
  new ResizeObserver(([vue]) => {
    const l = Math.round(vue.contentRect.width);
    if (l > 0 && l !== largeur) {
      largeur = l;
      D = largeur - 16;
      disposer();
      montrer(courant);
    }
  }).observe(svg);

  // The cursor: a slider for the keyboard and screen readers, the pointer over the
  // profile moves it too.
  const curseur = element('div', {
    class: 'curseur-profil', tabindex: '0', role: 'slider',
    'aria-label': r.textes.curseur, 'aria-valuemin': '0',
    'aria-valuemax': String(avecAlt.length - 1),
  });
  let courant = 0;
  const montrer = (i) => {
    courant = Math.max(0, Math.min(avecAlt.length - 1, i));
    const p = avecAlt[courant];
    repere.setAttribute('x1', x(p.dist));
    repere.setAttribute('x2', x(p.dist));
    const texte = `${FORMAT_KM.format(p.dist)} km, ${FORMAT_ENTIER.format(p.alt)} m`;
    curseur.setAttribute('aria-valuenow', String(courant));
    curseur.setAttribute('aria-valuetext', texte);
    curseur.textContent = texte;
    marqueur(p);
  };
  // About 1 % of the distance an arrow, a tenth a page.
  const pres = (km) => avecAlt.findIndex((p) => p.dist >= km);
  curseur.addEventListener('keydown', (e) => {
    const un = longueur / 100, dix = longueur / 10, p = avecAlt[courant];
    const cible = { ArrowRight: p.dist + un, ArrowUp: p.dist + un, ArrowLeft: p.dist - un,
                    ArrowDown: p.dist - un, PageUp: p.dist + dix, PageDown: p.dist - dix,
                    Home: -1, End: Infinity }[e.key];
    if (cible === undefined) {
      return;
    }
    e.preventDefault();
    if (cible === Infinity || cible < 0) {
      montrer(cible < 0 ? 0 : avecAlt.length - 1);
      return;
    }
    // Forward, the first point at or past the distance; back, the last one before it;
    // at least one point each press.
    let i;
    if (cible > p.dist) {
      i = pres(cible);
      i = i < 0 ? avecAlt.length - 1 : Math.max(i, courant + 1);
    } else {
      i = avecAlt.findIndex((q) => q.dist > cible) - 1;
      i = Math.min(i < -1 ? avecAlt.length - 1 : i, courant - 1);
    }
    montrer(i);
  });
  // The pointer: a mouse over the profile, or a finger that touches it and slides
  // along (the profile keeps the gesture; the page still scrolls vertically).
  const suivre = (e) => {
    const boite = svg.getBoundingClientRect();
    const km = ((e.clientX - boite.left) / boite.width * largeur - G) / (D - G) * longueur;
    // The nearest point.
    let i = pres(km);
    i = i < 0 ? avecAlt.length - 1 : i;
    montrer(i > 0 && km - avecAlt[i - 1].dist < avecAlt[i].dist - km ? i - 1 : i);
  };
  svg.addEventListener('pointerdown', (e) => {
    svg.setPointerCapture(e.pointerId);
    suivre(e);
  });
  svg.addEventListener('pointermove', suivre);
  montrer(0);
  const legende = element('p', { class: 'legende' }, r.textes.legende);
  // The cursor put on point k of the route (the nearest drawn one with an altitude),
  // for the track's own pointer.
  curseur.allerA = (k) => {
    const i = avecAlt.findIndex((q) => q.k >= k);
    montrer(i < 0 ? avecAlt.length - 1 : i);
  };
  return [svg, curseur, legende];
}

