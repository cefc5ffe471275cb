// A small map named "Situation": mainland France and Corsica, the five overseas
// regions in insets, each with its neighbours in grey, and a mark where the track
// lies. Its caption names every region and country the track passes through, or
// says that it lies outside every frame, with its coordinates.
import SITUATION from '../situation.json';
import { element } from './elements.js';
import { FORMAT_KM } from './echelles.js';
import { lieuxTraverses, regionDe } from './lieux.js';
import { TEXTES, remplir } from './textes.js';

const REGIONS = SITUATION.regions;

// "8,5° S, 0,0° O".
function coordonnees(lat, lon) {
  return `${FORMAT_KM.format(Math.abs(lat))}° ${lat >= 0 ? TEXTES.nord : TEXTES.sud}, ` +
         `${FORMAT_KM.format(Math.abs(lon))}° ${lon >= 0 ? TEXTES.est : TEXTES.ouest}`;
}

// What the caption says of the points.
export function legendeSituation(points) {
  const lat = points.reduce((t, p) => t + p.lat, 0) / points.length;
  const lon = points.reduce((t, p) => t + p.lon, 0) / points.length;
  const { lieux, dehors } = lieuxTraverses(REGIONS, points);
  if (lieux.length === 0) {
    return remplir(TEXTES.situation,
                   { lieux: remplir(TEXTES.hors_de_france, { coordonnees: coordonnees(lat, lon) }) });
  }
  const ailleurs = dehors
    ? ' ; ' + remplir(TEXTES.hors_de_france, { coordonnees: coordonnees(dehors.lat, dehors.lon) })
    : '';
  return remplir(TEXTES.situation, { lieux: lieux.join(', ') + ailleurs });
}

export function situation(points) {
  const lat = points.reduce((t, p) => t + p.lat, 0) / points.length;
  const lon = points.reduce((t, p) => t + p.lon, 0) / points.length;
  const legende = legendeSituation(points);
  const ici = regionDe(REGIONS, lat, lon) || regionDe(REGIONS, points[0].lat, points[0].lon);
  const marque = ici && regionDe(REGIONS, lat, lon) === ici ? [lat, lon]
                                                           : [points[0].lat, points[0].lon];
  const svg = element('svg:svg', {
    class: 'situation', viewBox: '0 0 300 200', role: 'img', 'aria-label': legende,
  });
  // The mainland on the left, 200 units square; the insets on the right, in a column,
  // each named.
  const cases = [[0, 0, 200, 200], ...REGIONS.slice(1).map((_, i) => [210, i * 40, 90, 36])];
  REGIONS.forEach((r, i) => {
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
