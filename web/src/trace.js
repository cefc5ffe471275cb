// The track drawn in proportion at its latitude: its scale, its start and end, the
// direction walked, its summit and lowest point, and the points in question marked.
import { element } from './elements.js';
import { FORMAT_ENTIER, bornes, pasRond } from './echelles.js';
import { TRIANGLES_MAX } from './limites.js';
import { TEXTES } from './textes.js';

export function dessinTrace(points, idRoute, r) {
  const nbInexacts = r.nb_inexacts;
  const lat0 = points.reduce((s, p) => s + p.lat, 0) / points.length;
  const echelle = Math.cos(lat0 * Math.PI / 180); // in proportion at its latitude
  const xs = points.map((p) => p.lon * echelle), ys = points.map((p) => -p.lat);
  const [minX, maxX] = bornes(xs), [minY, maxY] = bornes(ys);
  const marge = Math.max(maxX - minX, maxY - minY, 1e-6) * 0.05;
  const svg = element('svg:svg', {
    viewBox: `${minX - marge} ${minY - marge} ${maxX - minX + 2 * marge} ${maxY - minY + 2 * marge}`,
    role: 'img', 'aria-labelledby': `${idRoute}-titre-trace`,
  });
  // Past a few hundred points in question, marks would hide the track and suggest
  // that the others are exact: the whole track is drawn as in question.
  const toutEnCause = nbInexacts > TRIANGLES_MAX;
  svg.append(element('svg:title', { id: `${idRoute}-titre-trace` }, r.textes.titre_trace));
  svg.append(element('svg:polyline', {
    class: toutEnCause ? 'trace en-cause' : 'trace', points: xs.map((x, i) => `${x},${ys[i]}`).join(' '),
  }));
  const taille = Math.max(maxX - minX, maxY - minY, 1e-6) * 0.02;
  if (!toutEnCause) {
    points.forEach((p, i) => {
      if (p.inexact) {
        const x = xs[i], y = ys[i];
        svg.append(element('svg:polygon', {
          class: 'inexact-point', 'data-point': p.k,
          points: `${x},${y - taille} ${x - taille},${y + taille} ${x + taille},${y + taille}`,
        }));
      }
    });
  }
  svg.dataset.echelle = String(echelle);
  // The profile's point, moved by its cursor.
  svg.append(element('svg:circle', { class: 'point-profil', r: taille * 0.7, cx: xs[0], cy: ys[0] }));
  // A scale bar of a round length, about a fifth of the width, in the corner where
  // neither the track nor its marks are: its label over none of them.
  const kmParUnite = 6371.0088 * Math.PI / 180;
  const largeurKm = (maxX - minX + 2 * marge) * kmParUnite;
  const barreKm = pasRond(largeurKm / 5, 1);
  const lu = barreKm / kmParUnite;
  const police = (maxY - minY + 2 * marge) * 0.035;
  const coins = [[false, true], [true, true], [false, false], [true, false]].map(([droite, bas]) => {
    const x0 = droite ? maxX + marge * 0.5 - lu : minX - marge * 0.5;
    const yBarre = bas ? maxY + marge * 0.6 : minY - marge * 0.6;
    const yTexte = bas ? yBarre - police * 0.4 : yBarre + police * 1.1;
    const boite = [x0, bas ? yTexte - police : yBarre, x0 + lu, bas ? yBarre : yTexte + police * 0.2];
    let libre = Infinity;
    for (let i = 0; i < xs.length; ++i) {
      const dx = Math.max(boite[0] - xs[i], 0, xs[i] - boite[2]);
      const dy = Math.max(boite[1] - ys[i], 0, ys[i] - boite[3]);
      libre = Math.min(libre, Math.hypot(dx, dy));
    }
    return { x0, yBarre, yTexte, droite, libre };
  });
  const coin = coins.reduce((a, b) => (b.libre > a.libre ? b : a));
  svg.append(element('svg:g', { class: 'echelle' },
    element('svg:line', { x1: coin.x0, x2: coin.x0 + lu, y1: coin.yBarre, y2: coin.yBarre }),
    element('svg:text', { x: coin.droite ? coin.x0 + lu : coin.x0, y: coin.yTexte, 'font-size': police,
                          'text-anchor': coin.droite ? 'end' : 'start' },
            barreKm >= 1 ? `${FORMAT_ENTIER.format(barreKm)} km` : `${FORMAT_ENTIER.format(barreKm * 1000)} m`)));
  // The direction of travel: an arrow along the track every few kilometres.
  const total = points[points.length - 1].dist;
  if (total > 0) {
    const pas = pasRond(total / 8, 1);
    let j = 1;
    const fleches = element('svg:g', { class: 'sens', 'aria-hidden': 'true' });
    for (let km = pas; km < total - pas / 2; km += pas) {
      while (j < points.length - 1 && points[j].dist < km) {
        ++j;
      }
      const dx = xs[j] - xs[j - 1], dy = ys[j] - ys[j - 1], l = Math.hypot(dx, dy);
      if (l === 0) {
        continue;
      }
      const t = Math.min(1, Math.max(0, (km - points[j - 1].dist) /
                                        Math.max(points[j].dist - points[j - 1].dist, 1e-12)));
      const cx = xs[j - 1] + dx * t, cy = ys[j - 1] + dy * t, ux = dx / l, uy = dy / l;
      const a = taille * 0.8;
      fleches.append(element('svg:polygon', {
        points: `${cx + ux * a},${cy + uy * a} ${cx - ux * a - uy * a * 0.7},${cy - uy * a + ux * a * 0.7} ` +
                `${cx - ux * a + uy * a * 0.7},${cy - uy * a - ux * a * 0.7}`,
      }));
    }
    svg.append(fleches);
  }
  // End, then start on top of it; on a loop, where they meet, the start drawn a
  // little aside towards its first steps, so that both are seen.
  const fin = points.length - 1;
  let sx = xs[0], sy = ys[0];
  if (Math.hypot(xs[fin] - sx, ys[fin] - sy) < taille * 1.2 && points.length > 1) {
    const k = points.findIndex((p, i) => Math.hypot(xs[i] - sx, ys[i] - sy) >= taille * 1.2);
    const vx = k > 0 ? xs[k] - sx : 1, vy = k > 0 ? ys[k] - sy : 0, l = Math.hypot(vx, vy) || 1;
    sx += (vx / l) * taille * 1.2;
    sy += (vy / l) * taille * 1.2;
  }
  // The summit and the lowest point, marked with their altitudes.
  for (const [k, classe, texte] of [[r.mesures.sommet, 'sommet', r.textes.sommet],
                                     [r.mesures.point_bas, 'point-bas', r.textes.point_bas]]) {
    const i = points.findIndex((p) => p.k === k);
    if (i >= 0 && texte) {
      const x = xs[i], y = ys[i], a = taille * 0.9;
      const haut = classe === 'sommet' ? -1 : 1;
      svg.append(element('svg:g', { class: classe },
        element('svg:title', {}, texte),
        element('svg:polygon', {
          points: `${x},${y + haut * a} ${x - a * 0.8},${y - haut * a * 0.6} ${x + a * 0.8},${y - haut * a * 0.6}`,
        }),
        element('svg:text', { x: x + a * 1.2, y: y + a * 0.4, 'font-size': police }, texte)));
    }
  }
  for (const [cx, cy, quoi, classe] of [[xs[fin], ys[fin], TEXTES.arrivee, 'arrivee'],
                                        [sx, sy, TEXTES.depart, 'depart']]) {
    svg.append(element('svg:circle', {
      class: classe, cx, cy, r: taille * 0.6, 'aria-label': quoi,
    }, element('svg:title', {}, quoi)));
  }
  return svg;
}

