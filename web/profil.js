'use strict';
// The altitude profile of a route, and its cursor.
/* global element, FORMAT_ENTIER, FORMAT_KM, pasRond, bornes */

// Altitude along the distance, when the route's altitude texts are numbers: axes in
// km and m, the route's distance, D+ and D- measured on every point, and a cursor
// (pointer, touch or arrow keys) that shows the point on the track too.
function profil(points, r, idRoute, nom, marqueur) {
  const avecAlt = points.filter((p) => Number.isFinite(p.alt));
  if (avecAlt.length < 2) {
    return null;
  }
  // The range over every point of the route, as the module measured it; the drawn
  // points keep each slice's lowest and highest.
  const [min, max] = Number.isFinite(r.altitude_min) ? [r.altitude_min, r.altitude_max]
    : bornes(avecAlt.map((p) => p.alt));
  const longueur = Math.max(r.distance_km, avecAlt[avecAlt.length - 1].dist, 1e-6);
  const pasAlt = pasRond(max - min, 4), bas = Math.floor(min / pasAlt) * pasAlt;
  const haut = Math.max(Math.ceil(max / pasAlt) * pasAlt, bas + pasAlt);
  // Laid out in CSS pixels, at the width the page gives it, and again when that
  // changes: its labels keep their size and stay inside at any width and zoom.
  const HAUTEUR = 180, POLICE = 12, H = 8, B = HAUTEUR - POLICE - 12;
  const etiquettes = [];
  for (let m = bas; m <= haut + 1e-9; m += pasAlt) {
    etiquettes.push(m);
  }
  const textesAlt = etiquettes.map((m) => `${FORMAT_ENTIER.format(m)} m`);
  const G = Math.max(...textesAlt.map((t) => t.length)) * POLICE * 0.6 + 10;
  let largeur = 1000, D = largeur - 16;
  const x = (km) => G + (km / longueur) * (D - G);
  const y = (m) => B - ((m - bas) / (haut - bas)) * (B - H);
  const svg = element('svg:svg', {
    role: 'img', class: 'profil-svg', 'aria-labelledby': `${idRoute}-titre-profil`,
  });
  svg.append(element('svg:title', { id: `${idRoute}-titre-profil` },
                     `Profil d'altitude sur ${FORMAT_KM.format(r.distance_km)} km`));
  const axes = element('svg:g', { class: 'axes', 'aria-hidden': 'true' });
  const ligne = element('svg:polyline', { class: 'profil' });
  const repere = element('svg:line', { class: 'curseur', y1: H, y2: B, x1: G, x2: G });
  svg.append(axes, ligne, repere);
  const disposer = () => {
    svg.setAttribute('viewBox', `0 0 ${largeur} ${HAUTEUR}`);
    axes.textContent = '';
    etiquettes.forEach((m, i) => {
      axes.append(element('svg:line', { x1: G, x2: D, y1: y(m), y2: y(m), class: 'grille' }));
      axes.append(element('svg:text', { x: G - 6, y: y(m) + POLICE * 0.35, 'text-anchor': 'end' },
                          textesAlt[i]));
    });
    // As many km labels as fit, about 70 px apart.
    const pasKm = pasRond(longueur, Math.max(2, Math.floor((D - G) / 70)));
    for (let km = 0; km <= longueur + 1e-9; km += pasKm) {
      axes.append(element('svg:text', { x: x(km), y: B + POLICE + 6, 'text-anchor': 'middle' },
                          `${FORMAT_ENTIER.format(km)} km`));
    }
    ligne.setAttribute('points', avecAlt.map((p) => `${x(p.dist).toFixed(1)},${y(p.alt).toFixed(1)}`).join(' '));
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
    'aria-label': `Point du profil de ${nom}`, 'aria-valuemin': '0',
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
  const legende = element('p', { class: 'legende' },
    `${FORMAT_KM.format(r.distance_km)} km, D+ ${FORMAT_ENTIER.format(r.d_plus)} m, ` +
    `D− ${FORMAT_ENTIER.format(r.d_moins)} m ; altitude de ${FORMAT_ENTIER.format(min)} m ` +
    `à ${FORMAT_ENTIER.format(max)} m.`);
  // The cursor put on point k of the route (the nearest drawn one with an altitude),
  // for the track's own pointer.
  curseur.allerA = (k) => {
    const i = avecAlt.findIndex((q) => q.k >= k);
    montrer(i < 0 ? avecAlt.length - 1 : i);
  };
  return [svg, curseur, legende];
}

