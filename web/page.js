'use strict';
// The page: files read here, converted off the page's thread by the core compiled
// to WebAssembly, their results shown in turn. Nothing is sent anywhere.

const POINTS_DESSINES = 4000; // a long track is thinned to this, every inexact point kept
const NS = 'http://www.w3.org/2000/svg';
const ILLISIBLE = 'Fichier illisible : le navigateur n\'a pu le lire.';

// The worker reads each file straight into the module's room for it, in pieces of
// 1 MB through one buffer, tells how far it has gone, and converts it there: no
// copy of the route and no fresh memory for it once the first route is done.
const travailleur = (() => {
  const module = document.getElementById('module').textContent;
  const code = module + `
    const pret = creerRdn2pcx5();
    const ILLISIBLE = ${JSON.stringify(ILLISIBLE)};
    // The file's bytes into the module's room for them; their number.
    async function lire(fichier, zone, id) {
      // A pending read whose reader nothing else holds may be collected, and then
      // never ends.
      const lecteur = self.lecteur = fichier.stream().getReader({ mode: 'byob' });
      let morceau = new ArrayBuffer(1 << 20), lu = 0, annonce = 0;
      try {
        for (;;) {
          const { done, value } = await lecteur.read(new Uint8Array(morceau));
          if (done) {
            return lu;
          }
          zone.set(value, lu); // a file grown since it was chosen throws here
          lu += value.length;
          morceau = value.buffer;
          if (lu - annonce >= (8 << 20)) {
            postMessage({ id, lu });
            annonce = lu;
          }
        }
      } finally {
        self.lecteur = null;
      }
    }
    // One route at a time: they share the module's room.
    // With "gpx", the route's GPX track alone, asked for when it is to be downloaded.
    async function convertir({ id, fichier, points, nom, gpx }) {
      const m = await pret;
      let r = m.zone_entree(fichier.size);
      if (r.zone) {
        try {
          const taille = await lire(fichier, r.zone, id);
          if (gpx) {
            r = m.gpx_zone(taille, nom);
            if (r.gpx) {
              r.gpx = new Blob([r.gpx], { type: 'application/gpx+xml' });
            }
          } else {
            r = m.convertir_zone(taille, points);
            if (r.pcx5) {
              r.pcx5 = new Blob([r.pcx5], { type: 'text/plain' });
            }
          }
        } catch (x) {
          r = { erreur: ILLISIBLE };
        }
      }
      postMessage({ id, r }, r.points ? [r.points.buffer, r.inexacts.buffer] : []);
    }
    let file = Promise.resolve();
    onmessage = (e) => {
      file = file.then(() => convertir(e.data))
        .catch(() => postMessage({ id: e.data.id, r: { erreur: ILLISIBLE } }));
    };`;
  return new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
})();

let prochainId = 0;
const attentes = new Map();
travailleur.onmessage = (e) => {
  const attente = attentes.get(e.data.id);
  if (!e.data.r) {
    attente.barre.value = e.data.lu;
    return;
  }
  attentes.delete(e.data.id);
  attente.resoudre(e.data.r);
};
function convertir(fichier, barre, gpx = false) {
  const id = prochainId++;
  return new Promise((resoudre) => {
    attentes.set(id, { resoudre, barre });
    travailleur.postMessage({ id, fichier, points: POINTS_DESSINES, nom: nomTrace(fichier.name), gpx });
  });
}

// The GPX link of a route: its file made when the link is first followed (most
// users download one of the two), then downloaded as any link is.
function lienGpx(fichier, sortie) {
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
    lien.setAttribute('href', URL.createObjectURL(r.gpx));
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

// The GPX track's name: the file's without ".rdn".
function nomTrace(nom) {
  return nom.replace(/\.rdn$/i, '');
}

function nomSortie(nom) {
  const point = nom.lastIndexOf('.');
  return (point > 0 ? nom.slice(0, point) : nom) + '.txt';
}

function distanceKm(a, b) { // haversine
  const r = Math.PI / 180;
  const dLat = (b[0] - a[0]) * r, dLon = (b[1] - a[1]) * r;
  const h = Math.sin(dLat / 2) ** 2 +
            Math.cos(a[0] * r) * Math.cos(b[0] * r) * Math.sin(dLon / 2) ** 2;
  return 12742 * Math.asin(Math.min(1, Math.sqrt(h)));
}

// The points the module kept for drawing that have coordinates.
function pointsADessiner(r) {
  const gardes = [];
  for (let i = 0; i < r.inexacts.length; ++i) {
    const [k, lat, lon, alt] = r.points.subarray(4 * i, 4 * i + 4);
    if (Number.isFinite(lat) && Number.isFinite(lon)) {
      gardes.push({ k, lat, lon, alt, inexact: r.inexacts[i] === 1 });
    }
  }
  return gardes;
}

function dessinTrace(points, idRoute) {
  const lat0 = points.reduce((s, p) => s + p.lat, 0) / points.length;
  const echelle = Math.cos(lat0 * Math.PI / 180); // in proportion at its latitude
  const xs = points.map((p) => p.lon * echelle), ys = points.map((p) => -p.lat);
  const minX = Math.min(...xs), maxX = Math.max(...xs), minY = Math.min(...ys), maxY = Math.max(...ys);
  const marge = Math.max(maxX - minX, maxY - minY, 1e-6) * 0.05;
  const svg = element('svg:svg', {
    viewBox: `${minX - marge} ${minY - marge} ${maxX - minX + 2 * marge} ${maxY - minY + 2 * marge}`,
    role: 'img', 'aria-labelledby': `${idRoute}-titre-trace`,
  });
  svg.append(element('svg:title', { id: `${idRoute}-titre-trace` },
                     `Trace de ${points.length} points, les points inexacts marqués d'un triangle`));
  svg.append(element('svg:polyline', {
    class: 'trace', points: xs.map((x, i) => `${x},${ys[i]}`).join(' '),
  }));
  const taille = Math.max(maxX - minX, maxY - minY, 1e-6) * 0.02;
  points.forEach((p, i) => {
    if (!p.inexact) {
      return;
    }
    const x = xs[i], y = ys[i];
    const lien = element('svg:a', { href: `#${idRoute}-point-${p.k}` });
    lien.append(element('svg:polygon', {
      class: 'inexact-point', 'data-point': p.k,
      points: `${x},${y - taille} ${x - taille},${y + taille} ${x + taille},${y + taille}`,
    }, element('svg:title', {}, `Point ${p.k}, inexact`)));
    svg.append(lien);
  });
  return svg;
}

// Altitude along the distance, when the route's altitude texts are numbers.
function profil(points, idRoute) {
  const avecAlt = points.filter((p) => Number.isFinite(p.alt));
  if (avecAlt.length < 2) {
    return null;
  }
  let d = 0;
  const serie = avecAlt.map((p, i) => {
    if (i > 0) {
      d += distanceKm([avecAlt[i - 1].lat, avecAlt[i - 1].lon], [p.lat, p.lon]);
    }
    return [d, p.alt];
  });
  const min = Math.min(...serie.map((s) => s[1])), max = Math.max(...serie.map((s) => s[1]));
  const longueur = Math.max(d, 1e-6), haut = Math.max(max - min, 1);
  const svg = element('svg:svg', {
    viewBox: '0 0 1000 200', preserveAspectRatio: 'none', role: 'img', class: 'profil-svg',
    'aria-labelledby': `${idRoute}-titre-profil`,
  });
  svg.append(element('svg:title', { id: `${idRoute}-titre-profil` },
                     `Profil d'altitude sur ${d.toFixed(1)} km`));
  svg.append(element('svg:polyline', {
    class: 'profil',
    points: serie.map(([x, y]) => `${(x / longueur) * 1000},${190 - ((y - min) / haut) * 180}`).join(' '),
  }));
  const legende = element('p', { class: 'legende' },
    `Altitude : de ${min.toFixed(0)} m à ${max.toFixed(0)} m sur ${d.toFixed(1)} km.`);
  return [svg, legende];
}

function resultat(fichier, r, idRoute) {
  const nom = fichier.name;
  const article = element('article', { 'aria-labelledby': `${idRoute}-nom` });
  article.append(element('h2', { id: `${idRoute}-nom` }, nom));
  if (r.erreur) {
    article.classList.add('echec');
    article.append(element('p', {}, r.erreur));
    return [article, `${nom} : ${r.erreur}`];
  }
  article.append(element('p', { class: `bilan ${r.exact ? 'exact' : 'inexact'}` },
                         `${nom} : ${bilan(r)}`));
  const details = constats(r.constats);
  if (details.length > 0) {
    const liste = element('ol', { class: 'details', 'aria-label': 'Points en cause' });
    for (const { point, texte } of details) {
      liste.append(element('li', point ? { id: `${idRoute}-point-${point}` } : {}, texte));
    }
    article.append(liste);
  }
  const sortie = nomSortie(nom), sortieGpx = sortie.replace(/\.txt$/, '.gpx');
  const lien = element('a', {
    href: URL.createObjectURL(r.pcx5), download: sortie,
  }, `Télécharger ${sortie}`);
  // GPX carries every number as the route writes it: the points in question too.
  article.append(element('p', {}, lien, ' ', lienGpx(fichier, sortieGpx)));
  if (!r.exact && r.nb_points > 0) {
    article.append(element('p', { class: 'explication' },
      'Le fichier PCX5 ne peut pas porter ces points tels quels : le GPS les placera à côté ' +
      'de leur vraie position, ou refusera leur ligne. Le fichier GPX les garde exacts.'));
  }
  const points = pointsADessiner(r);
  if (points.length >= 2) {
    article.append(dessinTrace(points, idRoute));
    const p = profil(points, idRoute);
    if (p) {
      article.append(...p);
    }
  }
  return [article, `${nom} : ${bilan(r)}`];
}

async function traiter(fichiers) {
  const annonces = document.getElementById('annonces');
  const resultats = document.getElementById('resultats');
  const dits = [];
  for (const fichier of fichiers) {
    const idRoute = `route-${prochainId}`;
    const attente = element('article', {}, element('h2', {}, fichier.name));
    const barre = element('progress', { max: String(fichier.size), value: '0',
                                        'aria-label': `Lecture de ${fichier.name}` });
    if (fichier.size > 2e6) {
      attente.append(barre);
    }
    attente.append(element('p', {}, 'Conversion en cours…'));
    resultats.append(attente);
    const r = await convertir(fichier, barre);
    const [article, phrase] = resultat(fichier, r, idRoute);
    attente.replaceWith(article);
    dits.push(phrase);
  }
  annonces.textContent = dits.join(' ; ');
}

const entree = document.getElementById('fichiers');
document.getElementById('choisir').addEventListener('click', () => entree.click());
entree.addEventListener('change', () => {
  traiter([...entree.files]);
  entree.value = '';
});
const depot = document.body;
depot.addEventListener('dragover', (e) => {
  e.preventDefault();
  document.getElementById('depot').classList.add('survol');
});
depot.addEventListener('dragleave', () => document.getElementById('depot').classList.remove('survol'));
depot.addEventListener('drop', (e) => {
  e.preventDefault();
  document.getElementById('depot').classList.remove('survol');
  traiter([...e.dataTransfer.files]);
});
