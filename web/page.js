'use strict';
// The page: files read here, converted off the page's thread by the core compiled
// to WebAssembly, their results shown in turn. Nothing is sent anywhere.

const POINTS_DESSINES = 4000; // a long track is thinned to this, every inexact point kept
const NS = 'http://www.w3.org/2000/svg';

const travailleur = (() => {
  const module = document.getElementById('module').textContent;
  const code = module + `
    const pret = creerRdn2pcx5();
    onmessage = async (e) => {
      const m = await pret;
      const r = m.convertir(new Uint8Array(e.data.octets));
      const liste = r.pcx5 ? [r.pcx5.buffer, r.points.buffer, r.inexacts.buffer] : [];
      postMessage({ id: e.data.id, r }, liste);
    };`;
  return new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
})();

let prochainId = 0;
const attentes = new Map();
travailleur.onmessage = (e) => {
  attentes.get(e.data.id)(e.data.r);
  attentes.delete(e.data.id);
};
function convertir(octets) {
  const id = prochainId++;
  return new Promise((resoudre) => {
    attentes.set(id, resoudre);
    travailleur.postMessage({ id, octets }, [octets]);
  });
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

// A file's bytes, read in slices of a few MB so that the progress of a large one
// shows without a step for each small piece.
async function lire(fichier, barre) {
  const tranche = 8 << 20;
  if (fichier.size <= tranche) {
    return fichier.arrayBuffer();
  }
  const octets = new Uint8Array(fichier.size);
  for (let lu = 0; lu < fichier.size; lu += tranche) {
    octets.set(new Uint8Array(await fichier.slice(lu, lu + tranche).arrayBuffer()), lu);
    barre.value = Math.min(fichier.size, lu + tranche);
  }
  return octets.buffer;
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

// The points with coordinates, thinned to a few thousand: every inexact point kept.
function pointsADessiner(r) {
  const pas = Math.max(1, Math.ceil(r.nb_points / POINTS_DESSINES));
  const gardes = [];
  for (let k = 0; k < r.nb_points; ++k) {
    const inexact = r.inexacts[k] === 1;
    if (!inexact && k % pas !== 0 && k !== r.nb_points - 1) {
      continue;
    }
    const lat = r.points[3 * k], lon = r.points[3 * k + 1];
    if (Number.isFinite(lat) && Number.isFinite(lon)) {
      gardes.push({ k: k + 1, lat, lon, alt: r.points[3 * k + 2], inexact });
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

function resultat(nom, r, idRoute) {
  const article = element('article', { 'aria-labelledby': `${idRoute}-nom` });
  article.append(element('h2', { id: `${idRoute}-nom` }, nom));
  if (r.erreur) {
    article.classList.add('echec');
    article.append(element('p', {}, r.erreur));
    return [article, `${nom} : ${r.erreur}`];
  }
  article.append(element('p', { class: `bilan ${r.exact ? 'exact' : 'inexact'}` },
                         `${nom} : ${r.bilan}`));
  const details = r.details.split('\n').filter((l) => l !== '');
  if (details.length > 0) {
    const liste = element('ol', { class: 'details', 'aria-label': 'Points en cause' });
    for (const ligne of details) {
      const point = /point (\d+) \(/.exec(ligne);
      const li = element('li', point ? { id: `${idRoute}-point-${point[1]}` } : {}, ligne.trim());
      liste.append(li);
    }
    article.append(liste);
  }
  const sortie = nomSortie(nom);
  const lien = element('a', {
    href: URL.createObjectURL(new Blob([r.pcx5], { type: 'text/plain' })), download: sortie,
  }, `Télécharger ${sortie}`);
  article.append(element('p', {}, lien));
  const points = pointsADessiner(r);
  if (points.length >= 2) {
    article.append(dessinTrace(points, idRoute));
    const p = profil(points, idRoute);
    if (p) {
      article.append(...p);
    }
  }
  return [article, `${nom} : ${r.bilan}`];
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
    let r;
    try {
      r = await convertir(await lire(fichier, barre));
    } catch (e) {
      r = { erreur: 'Fichier illisible : le navigateur n\'a pu le lire.' };
    }
    const [article, phrase] = resultat(fichier.name, r, idRoute);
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
