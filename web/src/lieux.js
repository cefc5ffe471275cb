// Where a track lies, by the outlines of the locator (web/situation.json): pure
// functions of the points and of the regions, each region with its frame, its
// outlines and its neighbours'.

// Whether a point lies within a ring of [lon, lat] (crossings of a ray).
export function dansContour(lon, lat, contour) {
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
export function distanceContourKm(lon, lat, contour) {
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

export const regionDe = (regions, lat, lon) => regions.find(
  ({ cadre: [o, s, e, n] }) => lon >= o && lon <= e && lat >= s && lat <= n);

// The name of the place a point lies in: a neighbouring country ("Suisse") when it
// lies within one, away from France's outline, otherwise the French region of its
// frame (its coast and its sea too); none outside every frame.
export function lieuDe(regions, lat, lon) {
  const r = regionDe(regions, lat, lon);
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

// Every place some sixty points along the track pass through (its ends included),
// in the order walked, and the first of them outside every frame, or null.
export function lieuxTraverses(regions, points) {
  const pas = Math.max(1, Math.floor(points.length / 60));
  const lieux = [];
  let dehors = null;
  const noter = (p) => {
    const l = lieuDe(regions, p.lat, p.lon);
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
  return { lieux, dehors };
}
