'use strict';
// The page: files read here, converted off the page's thread by the core compiled
// to WebAssembly, their results shown in turn. Nothing is sent anywhere.

const POINTS_DESSINES = 4000; // a long track is thinned to this, every inexact point kept
const CONSTATS_LISTES = 200;  // the first points in question listed, the rest counted
const TRIANGLES_MAX = 300;    // past this, the whole track is drawn as in question
const ILLISIBLE = 'Fichier illisible : le navigateur n\'a pu le lire.';

const SANS_TRAVAILLEUR = 'La conversion n\'a pas pu démarrer dans ce navigateur.';

// The worker, made of the module and its own script, both carried by the page. It is
// started anew by "Effacer", which gives back the memory the module had taken.
let pont = null;
function demarrerTravailleur() {
  pont = creerPont(document.getElementById('module').textContent + '\n' +
                   document.getElementById('travailleur').textContent, SANS_TRAVAILLEUR);
  // The module compiled and its first memory had now, not when the first route comes:
  // a small route of its own goes through the whole conversion, and its result is
  // drawn once out of sight, so that the page's own code and the drawing's first
  // layout are paid at load too.
  let essai = '';
  for (let k = 0; k < 2000; ++k) {
    essai += `\t\t<POSITION>45.${100000 + k},6.${200000 + k}</POSITION>\r\n` +
             `\t\t<ALTITUDE>${(1000 + k).toFixed(3)}</ALTITUDE>\r\n`;
  }
  convertir(new File([essai], 'essai.rdn')).then((r) => {
    if (r.erreur || r.annule) {
      return;
    }
    const brouillon = element('div', { class: 'brouillon', 'aria-hidden': 'true' });
    document.body.append(brouillon);
    brouillon.append(resultat(new File([], 'essai.rdn'), 'essai.rdn', r, 'essai', false, true)[0]);
    requestAnimationFrame(() => {
      brouillon.remove();
      document.documentElement.dataset.pret = '1';
    });
  });
}

function convertir(fichier, barre = null) {
  return pont.appeler('convertir', {
    fichier, nom: fichier.name, points: POINTS_DESSINES, marques: TRIANGLES_MAX,
    listes: CONSTATS_LISTES,
  }, { progres: (lu) => { if (barre) { barre.value = lu; } } });
}
function convertirGpx(fichier) {
  return pont.appeler('gpx', { fichier, nom: fichier.name });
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
    const r = await convertirGpx(fichier);
    delete lien.dataset.enCours;
    if (r.annule) {
      return;
    }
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

// The check's findings as the module composed them, one a line, each with the
// point it is about (0: none).
function constats(c) {
  const lignes = c.lignes.split('\n');
  return [...c.points].map((point, i) => ({ point, texte: lignes[i] }));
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
  if (r.description) {
    article.append(element('p', { class: 'description' }, r.description));
  }
  article.append(element('p', { class: `bilan ${r.exact && r.complet ? 'exact' : 'inexact'}` },
                         `${nom} : ${r.textes.bilan}`));
  if (r.sans_position) {
    article.append(element('p', { class: 'explication' },
      'Aucun point : ce n\'est sans doute pas une route IGN Rando. Rien à télécharger.'));
    return [article, `${nom} : aucun point`];
  }
  const { sortie, sortie_gpx: sortieGpx } = r.textes;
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
  if (r.textes.explication) {
    article.append(element('p', { class: 'explication' }, r.textes.explication));
  }
  const details = constats(r.constats);
  if (details.length > 0) {
    const pli = element('details', { class: 'details' },
      element('summary', {}, r.constats.en_cause));
    const liste = element('ol', { 'aria-label': 'Points en cause' });
    for (const { point, texte } of details) {
      liste.append(element('li', point ? { id: `${idRoute}-point-${point}` } : {}, texte));
    }
    pli.append(liste);
    if (r.constats.autres) {
      pli.append(element('p', {}, r.constats.autres));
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
  return [article, `${nom} : ${r.textes.bilan}`];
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
      `${ignores} ${ignores >= 2 ? 'fichiers ignorés' : 'fichier ignoré'} : pas des routes IGN Rando.`));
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
        quoi = r.erreur ? 'echec' : r.sans_position ? 'vide'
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
      const r = await convertirGpx(t.fichier);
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
  pont.arreter();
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
