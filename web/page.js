'use strict';
// The page: files read here, converted off the page's thread by the core compiled
// to WebAssembly, their results shown in turn. Nothing is sent anywhere.

const POINTS_DESSINES = 4000; // a long track is thinned to this, every inexact point kept
const CONSTATS_LISTES = 200;  // the first points in question listed, the rest counted
const TRIANGLES_MAX = 300;    // past this, the whole track is drawn as in question
const NS = 'http://www.w3.org/2000/svg';
const ILLISIBLE = 'Fichier illisible : le navigateur n\'a pu le lire.';

const SANS_TRAVAILLEUR = 'La conversion n\'a pas pu démarrer dans ce navigateur.';
let prochainId = 0;
const attentes = new Map();
let travailleurPerdu = false;
let travailleur = null;

// The worker, made of the module and its own script, both carried by the page. It is
// started anew by "Effacer", which gives back the memory the module had taken.
function demarrerTravailleur() {
  const code = document.getElementById('module').textContent + '\n' +
               document.getElementById('travailleur').textContent;
  const adresse = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
  try {
    travailleur = new Worker(adresse);
  } catch (x) {
    travailleurPerdu = true;
    return;
  } finally {
    URL.revokeObjectURL(adresse);
  }
  travailleurPerdu = false;
  travailleur.onerror = perdreTravailleur;
  travailleur.onmessageerror = perdreTravailleur;
  travailleur.onmessage = recevoir;
  // The module compiled and its first memory had now, not when the first route comes:
  // a small route of its own goes through the whole conversion.
  let essai = '';
  for (let k = 0; k < 2000; ++k) {
    essai += `\t\t<POSITION>45.${100000 + k},6.${200000 + k}</POSITION>\r\n` +
             `\t\t<ALTITUDE>${(1000 + k).toFixed(3)}</ALTITUDE>\r\n`;
  }
  travailleur.postMessage({
    id: -1, fichier: new Blob([essai]), points: POINTS_DESSINES, marques: TRIANGLES_MAX,
    listes: CONSTATS_LISTES, nom: '', gpx: false,
  });
}
// A worker that cannot start or that dies: each route waiting for it says so, and so
// does each one chosen after.
function perdreTravailleur() {
  travailleurPerdu = true;
  for (const [id, attente] of attentes) {
    attentes.delete(id);
    attente.resoudre({ erreur: SANS_TRAVAILLEUR });
  }
}
function recevoir(e) {
  if (e.data.id === -1 && e.data.r) {
    echauffer(e.data.r);
  }
  const attente = attentes.get(e.data.id);
  if (!attente) {
    return;
  }
  if (!e.data.r) {
    attente.barre.value = e.data.lu;
    return;
  }
  attentes.delete(e.data.id);
  attente.resoudre(e.data.r);
}
// The warm-up route's result drawn once, out of sight, then dropped: the page's own
// code and the drawing's first layout are paid at load too.
function echauffer(r) {
  if (r.erreur) {
    return;
  }
  const brouillon = element('div', { class: 'brouillon', 'aria-hidden': 'true' });
  document.body.append(brouillon);
  brouillon.append(resultat(new File([], 'essai.rdn'), 'essai.rdn', r, 'essai', false, true)[0]);
  requestAnimationFrame(() => {
    brouillon.remove();
    document.documentElement.dataset.pret = '1';
  });
}

function convertir(fichier, barre, gpx = false) {
  const id = prochainId++;
  return new Promise((resoudre) => {
    if (travailleurPerdu) {
      resoudre({ erreur: SANS_TRAVAILLEUR });
      return;
    }
    attentes.set(id, { resoudre, barre });
    travailleur.postMessage({
      id, fichier, points: POINTS_DESSINES, marques: TRIANGLES_MAX, listes: CONSTATS_LISTES,
      nom: nomTrace(fichier.name), gpx,
    });
  });
}

// The GPX link of a route: its file made when the link is first followed (most
// users download one of the two), then downloaded as any link is.
function lienGpx(fichier, sortie, termine) {
  const lien = element('a', { href: '#', download: sortie }, `Télécharger ${sortie}`);
  lien.addEventListener('click', async (e) => {
    if (lien.getAttribute('href') !== '#') {
      return;
    }
    e.preventDefault();
    if (lien.dataset.enCours) {
      return;
    }
    lien.dataset.enCours = '1';
    const r = await convertir(fichier, { value: 0 }, true);
    delete lien.dataset.enCours;
    if (r.erreur) {
      lien.replaceWith(element('span', {}, r.erreur));
      return;
    }
    termine.gpx = r.gpx;
    lien.setAttribute('href', adresse(r.gpx));
    lien.click();
  });
  return lien;
}

function element(nom, attributs = {}, ...enfants) {
  const e = nom.startsWith('svg:') ? document.createElementNS(NS, nom.slice(4))
                                   : document.createElement(nom);
  for (const [cle, valeur] of Object.entries(attributs)) {
    e.setAttribute(cle, valeur);
  }
  e.append(...enfants);
  return e;
}

// "1 point", "2 points", "0 ignoré": French counts take the singular below 2.
function nombreDe(n, singulier) {
  return `${n} ${singulier}${n >= 2 ? 's' : ''}`;
}

// What the check says of a route: "2 points, tous exacts", "1 point, 1 inexact,
// 0 ignoré", "0 point, aucune ligne POSITION".
function bilan(r) {
  const points = `${nombreDe(r.nb_points, 'point')}, `;
  if (r.nb_points === 0 && r.nb_ignores === 0) {
    return `${points}aucune ligne POSITION`;
  }
  if (r.nb_inexacts === 0 && r.nb_ignores === 0 && r.nb_sans_altitude === 0) {
    return points + (r.nb_points === 1 ? 'exact' : 'tous exacts');
  }
  const sansAltitude = r.nb_sans_altitude > 0 ? `, ${r.nb_sans_altitude} sans altitude` : '';
  return `${points}${nombreDe(r.nb_inexacts, 'inexact')}, ${nombreDe(r.nb_ignores, 'ignoré')}` +
         sansAltitude;
}

// The check's findings, one line each, with the point an inexact one is about.
function constats(c) {
  const textes = c.textes.split('\n');
  const lignes = [];
  for (let i = 0; i < c.genres.length; ++i) {
    const point = c.numeros[2 * i], ligne = c.numeros[2 * i + 1];
    if (c.genres[i] === 1) {
      lignes.push({ point, texte: `point ${point} (ligne ${ligne}) : ${textes[2 * i]} → ${textes[2 * i + 1]}` });
    } else if (c.genres[i] === 2) {
      lignes.push({ texte: `ligne ${ligne} : point ignoré, étiquette POSITION hors des colonnes 4 à 11` });
    } else {
      lignes.push({ point, texte: `point ${point} (ligne ${ligne}) : sans altitude : un lecteur PCX5 refuse la ligne` });
    }
  }
  return lignes;
}

// How far the GPS would put the listed inexact points from where the route has them,
// in km, the farthest; null when none can be told. The track line's coordinates are
// read as a PCX5 reader reads them: "N45.1234560 E0010.12345".
function ecartMax(c) {
  const textes = c.textes.split('\n');
  let max = null;
  for (let i = 0; i < c.genres.length; ++i) {
    if (c.genres[i] !== 1) {
      continue;
    }
    const route = /^(-?[\d.]+),(-?[\d.]+)/.exec(textes[2 * i]);
    const pcx5 = /^N(-?[\d.]+)\S* +([EW])(-?[\d.]+)/.exec(textes[2 * i + 1]);
    if (!route || !pcx5) {
      continue;
    }
    const lat = Number(route[1]), lon = Number(route[2]);
    const latG = Number(pcx5[1]), lonG = Number(pcx5[3]) * (pcx5[2] === 'W' ? -1 : 1);
    if ([lat, lon, latG, lonG].every(Number.isFinite)) {
      const km = 6371.0088 * Math.PI / 180 * Math.hypot(latG - lat,
        (lonG - lon) * Math.cos(lat * Math.PI / 180));
      max = max === null ? km : Math.max(max, km);
    }
  }
  return max;
}

// The GPX track's name: the file's without ".rdn".
function nomTrace(nom) {
  return nom.replace(/\.rdn$/i, '');
}

function nomSortie(nom) {
  const point = nom.lastIndexOf('.');
  return (point > 0 ? nom.slice(0, point) : nom) + '.txt';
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

const FORMAT_ENTIER = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 0 });
const FORMAT_KM = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1, minimumFractionDigits: 1 });

// A step of 1, 2 or 5 times a power of ten, giving about `n` ticks over `etendue`.
function pasRond(etendue, n) {
  const brut = Math.max(etendue, 1e-9) / n;
  const puissance = 10 ** Math.floor(Math.log10(brut));
  return [1, 2, 5, 10].map((m) => m * puissance).find((p) => p >= brut);
}

// The outlines of the locator, carried by the page.
const SITUATION = JSON.parse(document.getElementById('situation').textContent);

// A small map named "Situation": mainland France and Corsica, the five overseas
// regions in insets, and a mark where the track lies; a track outside every frame
// says so, with its coordinates.
function situation(lat, lon) {
  const regions = SITUATION.regions;
  const ici = regions.find(({ cadre: [o, s, e, n] }) => lon >= o && lon <= e && lat >= s && lat <= n);
  const svg = element('svg:svg', {
    class: 'situation', viewBox: '0 0 300 200', role: 'img',
    'aria-label': ici ? `Situation : ${ici.nom}` : 'Situation : hors de France',
  });
  // The mainland on the left, 200 units square; the insets on the right, in a column.
  const cases = [[0, 0, 200, 200], ...regions.slice(1).map((_, i) => [210, i * 40, 90, 36])];
  regions.forEach((r, i) => {
    const [x0, y0, l, h] = cases[i];
    const [o, s, e, n] = r.cadre;
    const c = Math.cos(((s + n) / 2) * Math.PI / 180);
    const k = Math.min(l / ((e - o) * c), h / (n - s));
    const px = (lo) => x0 + (l - (e - o) * c * k) / 2 + (lo - o) * c * k;
    const py = (la) => y0 + (h - (n - s) * k) / 2 + (n - la) * k;
    const groupe = element('svg:g', { class: r === ici ? 'region ici' : 'region' });
    groupe.append(element('svg:rect', { x: x0, y: y0, width: l, height: h, class: 'cadre' }));
    for (const contour of r.contours) {
      groupe.append(element('svg:polygon', {
        points: contour.map(([a, b]) => `${px(a).toFixed(1)},${py(b).toFixed(1)}`).join(' '),
      }));
    }
    if (r === ici) {
      groupe.append(element('svg:circle', { class: 'marque', cx: px(lon), cy: py(lat), r: 4 }));
    }
    svg.append(groupe);
  });
  const figure = element('figure', { class: 'situation' }, svg);
  const hors = ici ? '' : ` : hors de France, ${FORMAT_KM.format(Math.abs(lat))}° ${lat >= 0 ? 'N' : 'S'}, ` +
    `${FORMAT_KM.format(Math.abs(lon))}° ${lon >= 0 ? 'E' : 'O'}`;
  figure.append(element('figcaption', {}, `Situation${ici ? ` : ${ici.nom}` : hors}`));
  return figure;
}

// The smallest and largest of many numbers, without spreading them into a call.
function bornes(valeurs) {
  let min = Infinity, max = -Infinity;
  for (const v of valeurs) {
    min = Math.min(min, v);
    max = Math.max(max, v);
  }
  return [min, max];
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
  // Start and end, named for screen readers.
  for (const [i, quoi, classe] of [[0, 'Départ', 'depart'], [points.length - 1, 'Arrivée', 'arrivee']]) {
    svg.append(element('svg:circle', {
      class: classe, cx: xs[i], cy: ys[i], r: taille * 0.6, 'aria-label': quoi,
    }, element('svg:title', {}, quoi)));
  }
  return svg;
}

// Altitude along the distance, when the route's altitude texts are numbers: axes in
// km and m, the route's distance, D+ and D- measured on every point, and a cursor
// (pointer, touch or arrow keys) that shows the point on the track too.
function profil(points, r, idRoute, marqueur) {
  const avecAlt = points.filter((p) => Number.isFinite(p.alt));
  if (avecAlt.length < 2) {
    return null;
  }
  const [min, max] = bornes(avecAlt.map((p) => p.alt));
  const longueur = Math.max(r.distance_km, avecAlt[avecAlt.length - 1].dist, 1e-6);
  const pasAlt = pasRond(max - min, 4), bas = Math.floor(min / pasAlt) * pasAlt;
  const haut = Math.max(Math.ceil(max / pasAlt) * pasAlt, bas + pasAlt);
  const G = 60, D = 990, H = 10, B = 170; // the plot's box in the drawing's units
  const x = (km) => G + (km / longueur) * (D - G);
  const y = (m) => B - ((m - bas) / (haut - bas)) * (B - H);
  const svg = element('svg:svg', {
    viewBox: '0 0 1000 200', role: 'img', class: 'profil-svg',
    'aria-labelledby': `${idRoute}-titre-profil`,
  });
  svg.append(element('svg:title', { id: `${idRoute}-titre-profil` },
                     `Profil d'altitude sur ${FORMAT_KM.format(r.distance_km)} km`));
  const axes = element('svg:g', { class: 'axes', 'aria-hidden': 'true' });
  for (let m = bas; m <= haut + 1e-9; m += pasAlt) {
    axes.append(element('svg:line', { x1: G, x2: D, y1: y(m), y2: y(m), class: 'grille' }));
    axes.append(element('svg:text', { x: G - 6, y: y(m) + 4, 'text-anchor': 'end' },
                        `${FORMAT_ENTIER.format(m)} m`));
  }
  const pasKm = pasRond(longueur, 6);
  for (let km = 0; km <= longueur + 1e-9; km += pasKm) {
    axes.append(element('svg:text', { x: x(km), y: B + 20, 'text-anchor': 'middle' },
                        `${FORMAT_ENTIER.format(km)} km`));
  }
  svg.append(axes);
  svg.append(element('svg:polyline', {
    class: 'profil', points: avecAlt.map((p) => `${x(p.dist)},${y(p.alt)}`).join(' '),
  }));
  const repere = element('svg:line', { class: 'curseur', y1: H, y2: B, x1: G, x2: G });
  svg.append(repere);

  // The cursor: a slider for the keyboard and screen readers, the pointer over the
  // profile moves it too.
  const curseur = element('div', {
    class: 'curseur-profil', tabindex: '0', role: 'slider',
    'aria-label': 'Point du profil', 'aria-valuemin': '0', 'aria-valuemax': String(avecAlt.length - 1),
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
  // About 1 % of the distance a press.
  const pres = (km) => avecAlt.findIndex((p) => p.dist >= km);
  curseur.addEventListener('keydown', (e) => {
    const un = longueur / 100, p = avecAlt[courant];
    const cible = { ArrowRight: p.dist + un, ArrowUp: p.dist + un, ArrowLeft: p.dist - un,
                    ArrowDown: p.dist - un, Home: -1, End: Infinity }[e.key];
    if (cible === undefined) {
      return;
    }
    e.preventDefault();
    const i = cible === Infinity ? avecAlt.length - 1 : cible < 0 ? 0 : pres(cible);
    montrer(i < 0 ? avecAlt.length - 1 : i === courant && e.key.match(/Right|Up/) ? i + 1 : i);
  });
  svg.addEventListener('pointermove', (e) => {
    const boite = svg.getBoundingClientRect();
    const km = ((e.clientX - boite.left) / boite.width * 1000 - G) / (D - G) * longueur;
    const i = pres(km);
    montrer(i < 0 ? avecAlt.length - 1 : i);
  });
  montrer(0);
  const legende = element('p', { class: 'legende' },
    `${FORMAT_KM.format(r.distance_km)} km, D+ ${FORMAT_ENTIER.format(r.d_plus)} m, ` +
    `D− ${FORMAT_ENTIER.format(r.d_moins)} m ; altitude de ${FORMAT_ENTIER.format(min)} m ` +
    `à ${FORMAT_ENTIER.format(max)} m.`);
  return [svg, curseur, legende];
}

// The routes converted, for "Tout télécharger", and the download addresses made,
// given back by "Effacer".
let termines = [];
let adresses = [];
function adresse(blob) {
  const a = URL.createObjectURL(blob);
  adresses.push(a);
  return a;
}

// `essai`: the warm-up's result, kept by nobody.
function resultat(fichier, chemin, r, idRoute, differer, essai = false) {
  const nom = chemin;
  const article = element('article', { 'aria-labelledby': `${idRoute}-nom` });
  article.append(element('h2', { id: `${idRoute}-nom` }, nom));
  if (r.erreur) {
    article.classList.add('echec');
    article.append(element('p', {}, r.erreur));
    return [article, `${nom} : ${r.erreur}`];
  }
  article.append(element('p', { class: `bilan ${r.exact ? 'exact' : 'inexact'}` },
                         `${nom} : ${bilan(r)}`));
  if (r.nb_points === 0 && r.nb_ignores === 0) {
    article.append(element('p', { class: 'explication' },
      'Aucun point : ce n\'est sans doute pas une route IGN Rando. Rien à télécharger.'));
    return [article, `${nom} : aucun point`];
  }
  const sortie = nomSortie(fichier.name), sortieGpx = sortie.replace(/\.txt$/, '.gpx');
  const dossier = chemin.includes('/') ? chemin.slice(0, chemin.lastIndexOf('/') + 1) : '';
  const lien = element('a', { href: essai ? '#' : adresse(r.pcx5), download: sortie },
                       `Télécharger ${sortie}`);
  const termine = { fichier, dossier, sortie, sortieGpx, pcx5: r.pcx5, gpx: null };
  if (!essai) {
    termines.push(termine);
  }
  // GPX carries every number as the route writes it: the points in question too.
  article.append(element('p', { class: 'telechargements' }, lien, ' ',
                         lienGpx(fichier, sortieGpx, termine)));
  if (!r.exact) {
    const ecart = ecartMax(r.constats);
    const loin = ecart === null ? 'à côté de leur vraie position'
      : `jusqu'à ${ecart >= 1 ? `${FORMAT_KM.format(ecart)} km` : `${FORMAT_ENTIER.format(ecart * 1000)} m`} ` +
        'de leur vraie position';
    article.append(element('p', { class: 'explication' },
      `Le fichier PCX5 ne peut pas porter ces points tels quels : le GPS les placera ${loin}` +
      `${r.nb_sans_altitude > 0 ? ', ou refusera les lignes sans altitude' : ''}. ` +
      'Le fichier GPX les garde exacts.'));
  }
  const details = constats(r.constats);
  if (details.length > 0) {
    const pli = element('details', { class: 'details' },
      element('summary', {}, `${nombreDe(r.constats.total, 'point')} en cause`));
    const liste = element('ol', { 'aria-label': 'Points en cause' });
    for (const { point, texte } of details) {
      liste.append(element('li', point ? { id: `${idRoute}-point-${point}` } : {}, texte));
    }
    pli.append(liste);
    if (r.constats.total > details.length) {
      pli.append(element('p', {}, `et ${r.constats.total - details.length} autres`));
    }
    article.append(pli);
  }
  const dessiner = () => {
    const points = pointsADessiner(r);
    if (points.length < 2) {
      return;
    }
    const trace = dessinTrace(points, idRoute, r.nb_inexacts);
    article.append(trace);
    const milieu = (f) => points.reduce((t, p) => t + f(p), 0) / points.length;
    article.append(situation(milieu((p) => p.lat), milieu((p) => p.lon)));
    const point = trace.querySelector('.point-profil');
    const p = profil(points, r, idRoute, (q) => {
      point.setAttribute('cx', q.lon * Number(trace.dataset.echelle));
      point.setAttribute('cy', -q.lat);
    });
    if (p) {
      article.append(...p);
    } else {
      point.remove();
    }
  };
  // In a large batch a route is drawn once it comes into view: a thousand drawings
  // at once would slow the page down.
  if (differer) {
    const observateur = new IntersectionObserver((vues) => {
      if (vues.some((v) => v.isIntersecting)) {
        observateur.disconnect();
        dessiner();
      }
    });
    observateur.observe(article);
  } else {
    dessiner();
  }
  return [article, `${nom} : ${bilan(r)}`];
}

// What the live region says once a choice of several routes is done.
function resume(issues) {
  if (issues.length === 1) {
    return issues[0].phrase;
  }
  const compte = (quoi) => issues.filter((i) => i.quoi === quoi).length;
  const converties = compte('exacte') + compte('en cause');
  let texte = `${converties} route${converties >= 2 ? 's' : ''} convertie${converties >= 2 ? 's' : ''}`;
  if (compte('en cause') === 0 && converties > 0) {
    texte += converties >= 2 ? ', toutes exactes' : ', exacte';
  } else if (compte('en cause') > 0) {
    texte += `, ${compte('en cause')} avec des points en cause`;
  }
  if (compte('vide') > 0) {
    texte += `, ${compte('vide')} sans aucun point`;
  }
  if (compte('echec') > 0) {
    texte += `, ${compte('echec')} en échec`;
  }
  return texte;
}

// One queue for every choice: the files converted one at a time, in the order they
// were chosen, each in the place made for it when it was chosen.
let file = Promise.resolve();
let prochainePlace = 0;
let enAttente = 0; // files chosen and not converted yet

// "Tout télécharger" once two routes are done; "Effacer" once the queue is idle.
function majBoutons() {
  document.getElementById('tout').hidden = termines.length < 2;
  document.getElementById('effacer').hidden = termines.length === 0 &&
    document.getElementById('resultats').children.length === 0;
  document.getElementById('effacer').disabled = enAttente > 0;
}
// `fichiers`: the files chosen, each with its path in a folder chosen or dropped;
// `ignores`: how many other files such a folder held.
function traiter(fichiers, ignores = 0) {
  const annonces = document.getElementById('annonces');
  const resultats = document.getElementById('resultats');
  if (ignores > 0) {
    resultats.append(element('p', { class: 'ignores' },
      `${nombreDe(ignores, 'fichier')} ${ignores >= 2 ? 'ignorés' : 'ignoré'} : pas des routes IGN Rando.`));
  }
  const differer = fichiers.length > 20;
  const places = fichiers.map(({ fichier, chemin }) => {
    const attente = element('article', {}, element('h2', {}, chemin));
    const barre = element('progress', { max: String(fichier.size), value: '0',
                                        'aria-label': `Lecture de ${fichier.name}` });
    if (fichier.size > 2e6) {
      attente.append(barre);
    }
    attente.append(element('p', {}, 'Conversion en attente…'));
    resultats.append(attente);
    return { fichier, chemin, attente, barre, idRoute: `route-${prochainePlace++}` };
  });
  if (places.length === 0) {
    return;
  }
  enAttente += places.length;
  majBoutons();
  file = file.then(async () => {
    const issues = [];
    for (const { fichier, chemin, attente, barre, idRoute } of places) {
      annonces.textContent = `Conversion de ${chemin}…`;
      attente.lastChild.textContent = 'Conversion en cours…';
      let article, phrase, quoi;
      try {
        const r = await convertir(fichier, barre);
        [article, phrase] = resultat(fichier, chemin, r, idRoute, differer);
        quoi = r.erreur ? 'echec' : r.nb_points === 0 && r.nb_ignores === 0 ? 'vide'
          : r.exact ? 'exacte' : 'en cause';
      } catch (x) { // a failure of the page's own stays with its file
        article = element('article', { class: 'echec' }, element('h2', {}, chemin),
                          element('p', {}, ILLISIBLE));
        phrase = `${chemin} : ${ILLISIBLE}`;
        quoi = 'echec';
      }
      attente.replaceWith(article);
      issues.push({ phrase, quoi });
      --enAttente;
      majBoutons();
    }
    annonces.textContent = resume(issues);
  });
}

demarrerTravailleur();

// Names in a zip are unique: a second route of the same name gets " (2)".
function nomUnique(nom, pris) {
  let n = 1, essai = nom;
  while (pris.has(essai)) {
    const point = nom.lastIndexOf('.');
    essai = `${nom.slice(0, point)} (${++n})${nom.slice(point)}`;
  }
  pris.add(essai);
  return essai;
}

// Every route's PCX5 and GPX files, byte for byte, in one zip.
document.getElementById('tout').addEventListener('click', async () => {
  const bouton = document.getElementById('tout');
  const annonces = document.getElementById('annonces');
  bouton.disabled = true;
  annonces.textContent = 'Préparation de l\'archive…';
  const fichiers = {}, pris = new Set();
  for (const t of termines) {
    if (!t.gpx) {
      const r = await convertir(t.fichier, { value: 0 }, true);
      t.gpx = r.gpx || null;
    }
    // The folders chosen keep their layout: sous/dossier/NOM.txt.
    fichiers[nomUnique(t.dossier + t.sortie, pris)] = new Uint8Array(await t.pcx5.arrayBuffer());
    if (t.gpx) {
      fichiers[nomUnique(t.dossier + t.sortieGpx, pris)] = new Uint8Array(await t.gpx.arrayBuffer());
    }
  }
  const zip = new Blob([fflate.zipSync(fichiers, { level: 6 })], { type: 'application/zip' });
  const lien = element('a', { href: adresse(zip), download: 'rdn2pcx5.zip', hidden: '' });
  document.body.append(lien);
  lien.click();
  lien.remove();
  annonces.textContent = `Archive de ${termines.length} routes prête : rdn2pcx5.zip`;
  bouton.disabled = false;
});

// The results cleared, their addresses given back, the module's memory too.
document.getElementById('effacer').addEventListener('click', () => {
  for (const a of adresses) {
    URL.revokeObjectURL(a);
  }
  adresses = [];
  termines = [];
  document.getElementById('resultats').textContent = '';
  travailleur.terminate();
  demarrerTravailleur();
  document.getElementById('annonces').textContent = 'Résultats effacés.';
  majBoutons();
});

const entree = document.getElementById('fichiers');
document.getElementById('choisir').addEventListener('click', () => entree.click());
entree.addEventListener('change', () => {
  traiter([...entree.files].map((fichier) => ({ fichier, chemin: fichier.name })));
  entree.value = '';
});

// Whole folders, sub-folders included: their routes converted, other files counted.
const estRoute = (nom) => /\.rdn$/i.test(nom);
function traiterDossier(trouves) {
  const routes = trouves.filter((t) => estRoute(t.chemin));
  routes.sort((a, b) => (a.chemin < b.chemin ? -1 : a.chemin > b.chemin ? 1 : 0));
  traiter(routes, trouves.length - routes.length);
}
const dossierChoisi = document.getElementById('dossier');
document.getElementById('choisir-dossier').addEventListener('click', () => dossierChoisi.click());
dossierChoisi.addEventListener('change', () => {
  traiterDossier([...dossierChoisi.files].map((fichier) => ({
    fichier, chemin: fichier.webkitRelativePath || fichier.name,
  })));
  dossierChoisi.value = '';
});

// The files under a dropped folder, with their paths.
async function lireEntree(entree, trouves) {
  if (entree.isFile) {
    const fichier = await new Promise((ok, ko) => entree.file(ok, ko));
    trouves.push({ fichier, chemin: entree.fullPath.replace(/^\//, '') });
  } else if (entree.isDirectory) {
    const lecteur = entree.createReader();
    for (;;) {
      const lot = await new Promise((ok, ko) => lecteur.readEntries(ok, ko));
      if (lot.length === 0) {
        break;
      }
      for (const e of lot) {
        await lireEntree(e, trouves);
      }
    }
  }
}
// Files dropped anywhere in the window, the hint shown while they are dragged.
document.addEventListener('dragover', (e) => {
  e.preventDefault();
  document.body.classList.add('survol');
});
document.addEventListener('dragleave', (e) => {
  if (e.relatedTarget === null) {
    document.body.classList.remove('survol');
  }
});
document.addEventListener('drop', async (e) => {
  e.preventDefault();
  document.body.classList.remove('survol');
  const entrees = [...e.dataTransfer.items].map((i) => i.webkitGetAsEntry && i.webkitGetAsEntry());
  if (!entrees.some((x) => x && x.isDirectory)) {
    traiter([...e.dataTransfer.files].map((fichier) => ({ fichier, chemin: fichier.name })));
    return;
  }
  const trouves = [];
  for (const x of entrees) {
    if (x) {
      await lireEntree(x, trouves);
    }
  }
  traiterDossier(trouves);
});
