// Makes web/situation.json, the outlines the page's locator "Situation" draws:
// mainland France with Corsica, Guadeloupe, Martinique, Guyane, La Réunion and
// Mayotte, and the neighbouring countries within each frame, cut to it, from
// Natural Earth's public-domain countries at 1:50 million (the npm package
// world-atlas, countries-50m.json), simplified to about a kilometre and rounded to
// a hundredth of a degree.
// Usage: node web/outils/situation.js  (after npm ci in web/)
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const monde = require(path.join(__dirname, '..', 'node_modules', 'world-atlas', 'countries-50m.json'));
const { scale, translate } = monde.transform;

// The arcs, delta-decoded into longitudes and latitudes.
const arcs = monde.arcs.map((arc) => {
  let x = 0, y = 0;
  return arc.map(([dx, dy]) => {
    x += dx;
    y += dy;
    return [x * scale[0] + translate[0], y * scale[1] + translate[1]];
  });
});
function anneau(indices) {
  const points = [];
  for (const i of indices) {
    const arc = i < 0 ? arcs[~i].slice().reverse() : arcs[i];
    points.push(...(points.length ? arc.slice(1) : arc));
  }
  return points;
}

// Douglas-Peucker in degrees.
function simplifier(points, tolerance) {
  if (points.length < 3) {
    return points;
  }
  const [a, b] = [points[0], points[points.length - 1]];
  let loin = 0, indice = 0;
  for (let i = 1; i < points.length - 1; ++i) {
    const [x, y] = points[i];
    const dx = b[0] - a[0], dy = b[1] - a[1];
    const l = Math.hypot(dx, dy);
    // A closed ring begins and ends on one point: distances from it, then.
    const d = l < 1e-12 ? Math.hypot(x - a[0], y - a[1])
                        : Math.abs(dy * x - dx * y + b[0] * a[1] - b[1] * a[0]) / l;
    if (d > loin) {
      loin = d;
      indice = i;
    }
  }
  if (loin <= tolerance) {
    return [a, b];
  }
  return [...simplifier(points.slice(0, indice + 1), tolerance).slice(0, -1),
          ...simplifier(points.slice(indice), tolerance)];
}

// Each region's frame: [west, south, east, north].
const regions = [
  { nom: 'France métropolitaine', cadre: [-5.5, 41.2, 10, 51.3] },
  { nom: 'Guadeloupe', cadre: [-61.9, 15.8, -60.9, 16.6] },
  { nom: 'Martinique', cadre: [-61.3, 14.35, -60.75, 14.9] },
  { nom: 'Guyane', cadre: [-54.7, 2, -51.5, 5.9] },
  { nom: 'La Réunion', cadre: [55.2, -21.4, 55.85, -20.85] },
  { nom: 'Mayotte', cadre: [44.95, -13.05, 45.35, -12.6] },
];
const dans = (c, [x, y]) => x >= c[0] && x <= c[2] && y >= c[1] && y <= c[3];
const pays = (id) => monde.objects.countries.geometries.find((g) => g.id === id);
// France, and the islands Natural Earth counts apart.
const geometries = ['250', '175', '638', '312', '474', '254'].map(pays).filter(Boolean);
for (const r of regions) {
  r.contours = [];
  for (const g of geometries) {
    const polygones = g.type === 'MultiPolygon' ? g.arcs : [g.arcs];
    for (const p of polygones) {
      const contour = anneau(p[0]);
      if (contour.some((q) => dans(r.cadre, q))) {
        const simple = simplifier(contour, r.nom === 'France métropolitaine' ? 0.02 : 0.005);
        r.contours.push(simple.map(([x, y]) => [Math.round(x * 100) / 100, Math.round(y * 100) / 100]));
      }
    }
  }
}
// The neighbours, by their ISO numbers, named in French.
const voisins = [
  ['724', 'Espagne'], ['020', 'Andorre'], ['380', 'Italie'], ['756', 'Suisse'],
  ['276', 'Allemagne'], ['056', 'Belgique'], ['442', 'Luxembourg'], ['492', 'Monaco'],
  ['826', 'Royaume-Uni'], ['438', 'Liechtenstein'], ['040', 'Autriche'], ['528', 'Pays-Bas'],
  ['674', 'Saint-Marin'], ['336', 'Vatican'], ['832', 'Jersey'], ['831', 'Guernesey'],
  ['740', 'Suriname'], ['076', 'Brésil'],
];
// A ring cut to a rectangle [west, south, east, north] (Sutherland-Hodgman).
function couper(anneauPoints, [o, s, e, n]) {
  const bords = [
    [(p) => p[0] >= o, (a, b) => [o, a[1] + (b[1] - a[1]) * (o - a[0]) / (b[0] - a[0])]],
    [(p) => p[0] <= e, (a, b) => [e, a[1] + (b[1] - a[1]) * (e - a[0]) / (b[0] - a[0])]],
    [(p) => p[1] >= s, (a, b) => [a[0] + (b[0] - a[0]) * (s - a[1]) / (b[1] - a[1]), s]],
    [(p) => p[1] <= n, (a, b) => [a[0] + (b[0] - a[0]) * (n - a[1]) / (b[1] - a[1]), n]],
  ];
  let points = anneauPoints;
  for (const [dedans, croisement] of bords) {
    const entree = points;
    points = [];
    for (let i = 0; i < entree.length; ++i) {
      const a = entree[i], b = entree[(i + 1) % entree.length];
      if (dedans(b)) {
        if (!dedans(a)) {
          points.push(croisement(a, b));
        }
        points.push(b);
      } else if (dedans(a)) {
        points.push(croisement(a, b));
      }
    }
    if (points.length === 0) {
      break;
    }
  }
  return points;
}
const arrondi = (q) => q.map(([x, y]) => [Math.round(x * 100) / 100, Math.round(y * 100) / 100]);
for (const r of regions) {
  const marge = 0.5, [o, s, e, n] = r.cadre;
  const large = [o - marge, s - marge, e + marge, n + marge];
  r.voisins = [];
  for (const [id, nom] of voisins) {
    const g = pays(id);
    const polygones = g.type === 'MultiPolygon' ? g.arcs : [g.arcs];
    const contours = [];
    for (const p of polygones) {
      const coupe = couper(anneau(p[0]), large);
      const simple = coupe.length >= 3
        ? simplifier([...coupe, coupe[0]], r.nom === 'France métropolitaine' ? 0.02 : 0.005) : [];
      if (simple.length >= 4) {
        contours.push(arrondi(simple));
      }
    }
    if (contours.length > 0) {
      r.voisins.push({ nom, contours });
    }
  }
}
const sortie = path.join(__dirname, '..', 'situation.json');
fs.writeFileSync(sortie, JSON.stringify({
  source: 'Natural Earth 1:50m countries (public domain), by world-atlas 2.0.2; web/outils/situation.js',
  regions,
}) + '\n');
console.log(`${sortie} : ${fs.statSync(sortie).size} octets`,
            regions.map((r) => `${r.nom} ${r.contours.length} (${r.voisins.map((v) => v.nom).join(', ')})`).join(', '));
