'use strict';
// The track: a locator named Situation, and the track itself with its scale, its
// start and end, and the points in question marked.
/* global element, FORMAT_ENTIER, FORMAT_KM, pasRond, bornes, TRIANGLES_MAX */

// The outlines of the locator, carried by the page.
const SITUATION = JSON.parse(document.getElementById('situation').textContent);

// Whether a point lies within a ring of [lon, lat] (crossings of a ray).
function dansContour(lon, lat, contour) {
  let dedans = false;
  for (let i = 0, j = contour.length - 1; i < contour.length; j = i++) {
    const [xi, yi] = contour[i], [xj, yj] = contour[j];
    if ((yi > lat) !== (yj > lat) && lon < xi + ((lat - yi) * (xj - xi)) / (yj - yi)) {
      dedans = !dedans;
    }
  }
  return dedans;
}
// How far a point lies from a ring's edges, in km (flat at that latitude).
function distanceContourKm(lon, lat, contour) {
  const kx = 111.2 * Math.cos(lat * Math.PI / 180), ky = 111.2;
  let min = Infinity;
  for (let i = 0, j = contour.length - 1; i < contour.length; j = i++) {
    const ax = (contour[j][0] - lon) * kx, ay = (contour[j][1] - lat) * ky;
    const bx = (contour[i][0] - lon) * kx, by = (contour[i][1] - lat) * ky;
    const dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const t = l2 === 0 ? 0 : Math.max(0, Math.min(1, -(ax * dx + ay * dy) / l2));
    min = Math.min(min, Math.hypot(ax + t * dx, ay + t * dy));
  }
  return min;
}
// The outlines are simplified to about a kilometre: a point this close to France's
// is France's, a point of a border route too.
const TOLERANCE_FRONTIERE_KM = 3;
const regionDe = (lat, lon) => SITUATION.regions.find(
  ({ cadre: [o, s, e, n] }) => lon >= o && lon <= e && lat >= s && lat <= n);
// The name of the place a point lies in: a neighbouring country ("Suisse") when it
// lies within one, away from France's outline, otherwise the French region of its
// frame (its coast and its sea too); none outside every frame.
function lieuDe(lat, lon) {
  const r = regionDe(lat, lon);
  if (!r) {
    return null;
  }
  const voisin = r.voisins.find((v) => v.contours.some((c) => dansContour(lon, lat, c)));
  if (voisin && !r.contours.some((c) => dansContour(lon, lat, c) ||
                                        distanceContourKm(lon, lat, c) <= TOLERANCE_FRONTIERE_KM)) {
    return voisin.nom;
  }
  return r.nom;
}

// A small map named "Situation": mainland France and Corsica, the five overseas
// regions in insets, each with its neighbours in grey, and a mark where the track
// lies. Its caption names every region and country the track passes through, or
// says that it lies outside every frame, with its coordinates.
function situation(points) {
  const regions = SITUATION.regions;
  const lat = points.reduce((t, p) => t + p.lat, 0) / points.length;
  const lon = points.reduce((t, p) => t + p.lon, 0) / points.length;
  // Some sixty points along the track, its ends included.
  const pas = Math.max(1, Math.floor(points.length / 60));
  const lieux = [];
  let dehors = null; // the first point outside every frame
  const noter = (p) => {
    const l = lieuDe(p.lat, p.lon);
    if (!l) {
      dehors = dehors || p;
    } else if (!lieux.includes(l)) {
      lieux.push(l);
    }
  };
  for (let i = 0; i < points.length; i += pas) {
    noter(points[i]);
  }
  noter(points[points.length - 1]);
  const coordonnees = (la, lo) => `${FORMAT_KM.format(Math.abs(la))}° ${la >= 0 ? 'N' : 'S'}, ` +
    `${FORMAT_KM.format(Math.abs(lo))}° ${lo >= 0 ? 'E' : 'O'}`;
  const ici = regionDe(lat, lon) || regionDe(points[0].lat, points[0].lon);
  const marque = ici && regionDe(lat, lon) === ici ? [lat, lon] : [points[0].lat, points[0].lon];
  const legende = lieux.length === 0 ? `Situation : hors de France, ${coordonnees(lat, lon)}`
    : `Situation : ${lieux.join(', ')}` +
      (dehors ? ` ; hors de France, ${coordonnees(dehors.lat, dehors.lon)}` : '');
  const svg = element('svg:svg', {
    class: 'situation', viewBox: '0 0 300 200', role: 'img', 'aria-label': legende,
  });
  // The mainland on the left, 200 units square; the insets on the right, in a column,
  // each named.
  const cases = [[0, 0, 200, 200], ...regions.slice(1).map((_, i) => [210, i * 40, 90, 36])];
  regions.forEach((r, i) => {
    const [x0, y0, l, h] = cases[i];
    const [o, s, e, n] = r.cadre;
    const c = Math.cos(((s + n) / 2) * Math.PI / 180);
    const k = Math.min(l / ((e - o) * c), h / (n - s));
    const px = (lo) => x0 + (l - (e - o) * c * k) / 2 + (lo - o) * c * k;
    const py = (la) => y0 + (h - (n - s) * k) / 2 + (n - la) * k;
    const groupe = element('svg:g', { class: r === ici ? 'region ici' : 'region' });
    const cadre = element('svg:svg', { x: x0, y: y0, width: l, height: h,
                                       viewBox: `${x0} ${y0} ${l} ${h}`, overflow: 'hidden' });
    cadre.append(element('svg:rect', { x: x0, y: y0, width: l, height: h, class: 'cadre' }));
    const trace = (contour, classe) => element('svg:polygon', {
      class: classe, points: contour.map(([a, b]) => `${px(a).toFixed(1)},${py(b).toFixed(1)}`).join(' '),
    });
    for (const v of r.voisins) {
      for (const contour of v.contours) {
        cadre.append(trace(contour, 'voisin'));
      }
    }
    for (const contour of r.contours) {
      cadre.append(trace(contour, 'france'));
    }
    if (r === ici) {
      cadre.append(element('svg:circle', { class: 'marque', cx: px(marque[1]), cy: py(marque[0]), r: 4 }));
    }
    groupe.append(cadre);
    if (i > 0) {
      groupe.append(element('svg:text', { x: x0 + 2, y: y0 + 9, class: 'nom-region' }, r.nom));
    }
    svg.append(groupe);
  });
  const figure = element('figure', { class: 'situation' }, svg);
  figure.append(element('figcaption', {}, legende));
  return figure;
}

function dessinTrace(points, idRoute, nbInexacts) {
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
  svg.append(element('svg:title', { id: `${idRoute}-titre-trace` }, toutEnCause
    ? `Trace de la route, toute en cause : ${nbInexacts} points inexacts`
    : nbInexacts > 0 ? 'Trace de la route, les points inexacts marqués d\'un triangle'
                     : 'Trace de la route'));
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
  // A scale bar of a round length, about a fifth of the width, bottom left.
  const kmParUnite = 6371.0088 * Math.PI / 180;
  const largeurKm = (maxX - minX + 2 * marge) * kmParUnite;
  const barreKm = pasRond(largeurKm / 5, 1);
  const bx = minX - marge * 0.5, by = maxY + marge * 0.6, lu = barreKm / kmParUnite;
  const police = (maxY - minY + 2 * marge) * 0.035;
  svg.append(element('svg:g', { class: 'echelle' },
    element('svg:line', { x1: bx, x2: bx + lu, y1: by, y2: by }),
    element('svg:text', { x: bx, y: by - police * 0.4, 'font-size': police },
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
  for (const [cx, cy, quoi, classe] of [[xs[fin], ys[fin], 'Arrivée', 'arrivee'],
                                        [sx, sy, 'Départ', 'depart']]) {
    svg.append(element('svg:circle', {
      class: classe, cx, cy, r: taille * 0.6, 'aria-label': quoi,
    }, element('svg:title', {}, quoi)));
  }
  return svg;
}

