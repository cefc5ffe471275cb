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
    lien.setAttribute('aria-busy', 'true');
    const texte = lien.textContent;
    lien.textContent = `Préparation de ${sortie}…`;
    const r = await convertirGpx(fichier);
    delete lien.dataset.enCours;
    lien.removeAttribute('aria-busy');
    lien.textContent = texte;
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

// The drawings of a large batch not made yet: all made before the page is printed.
let aDessiner = new Set();
window.addEventListener('beforeprint', () => {
  for (const f of aDessiner) {
    f();
  }
  aDessiner.clear();
});

// `essai`: the warm-up's result, kept by nobody.
function resultat(fichier, chemin, r, idRoute, differer, essai = false) {
  const nom = chemin;
  const article = element('article', { id: idRoute, 'aria-labelledby': `${idRoute}-nom` });
  article.append(element('h2', { id: `${idRoute}-nom` }, nom));
  if (r.erreur) {
    article.classList.add('echec');
    article.append(element('p', {}, r.erreur));
    return [article, `${nom} : ${r.erreur}`];
  }
  if (r.description) {
    article.append(element('p', { class: 'description' }, r.description));
  }
  // The card's title names the route: its check's line does not again.
  article.append(element('p', { class: `bilan ${r.verdict}` }, r.textes.bilan));
  if (r.sans_position) {
    article.append(element('p', { class: 'explication' },
      'Aucun point : ce n\'est sans doute pas une route IGN Rando. Rien à télécharger.'));
    return [article, `${nom} : aucun point`];
  }
  const { sortie, sortie_gpx: sortieGpx } = r.textes;
  const dossier = chemin.includes('/') ? chemin.slice(0, chemin.lastIndexOf('/') + 1) : '';
  const lien = element('a', { href: essai ? '#' : adresse(r.pcx5), download: sortie,
                               class: r.pcx5_deconseille ? 'deconseille' : '' },
                       `Télécharger ${sortie}`);
  const termine = { fichier, dossier, chemin, sortie, sortieGpx, pcx5: r.pcx5, gpx: null };
  if (!essai) {
    termines.push(termine);
  }
  if (r.textes.explication) {
    article.append(element('p', { class: 'explication' }, r.textes.explication));
  }
  // GPX first: it carries every number as the route writes it, and today's phones and
  // GPS units read it.
  article.append(element('p', { class: 'telechargements' },
                         lienGpx(fichier, sortieGpx, termine), ' ', lien));
  article.append(element('p', { class: 'fichiers' }, r.textes.fichiers));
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
    // The locator beside the track on a wide screen, so that the track and the
    // profile are seen together.
    article.append(element('div', { class: 'cartes' }, trace, situation(points)));
    const point = trace.querySelector('.point-profil');
    const p = profil(points, r, idRoute, nom, (q) => {
      point.setAttribute('cx', q.lon * Number(trace.dataset.echelle));
      point.setAttribute('cy', -q.lat);
    });
    if (p) {
      article.append(...p);
      // The pointer over the track moves the profile's cursor to the nearest point.
      const echelle = Number(trace.dataset.echelle);
      trace.addEventListener('pointermove', (e) => {
        const m = trace.getScreenCTM();
        if (!m) {
          return;
        }
        const ici = new DOMPoint(e.clientX, e.clientY).matrixTransform(m.inverse());
        let meilleur = points[0], d = Infinity;
        for (const q of points) {
          const dq = (q.lon * echelle - ici.x) ** 2 + (-q.lat - ici.y) ** 2;
          if (dq < d) {
            d = dq;
            meilleur = q;
          }
        }
        p[1].allerA(meilleur.k);
      });
    } else {
      point.remove();
    }
  };
  // In a large batch a route is drawn once it comes into view: a thousand drawings
  // at once would slow the page down.
  if (differer) {
    const observateur = new IntersectionObserver((vues) => {
      if (vues.some((v) => v.isIntersecting)) {
        aDessiner.delete(aussitot);
        aussitot();
      }
    });
    const aussitot = () => {
      observateur.disconnect();
      dessiner();
    };
    aDessiner.add(aussitot);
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
let titresPris = new Set();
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
function traiter(fichiers, ignores = 0, illisibles = []) {
  const annonces = document.getElementById('annonces');
  const resultats = document.getElementById('resultats');
  if (ignores > 0) {
    resultats.append(element('p', { class: 'ignores' },
      `${ignores} ${ignores >= 2 ? 'fichiers ignorés' : 'fichier ignoré'} : pas des routes IGN Rando.`));
  }
  for (const chemin of illisibles) {
    resultats.append(element('article', { class: 'echec' }, element('h2', {}, chemin),
      element('p', {}, 'Illisible : le navigateur n\'a pu lire cet élément du dossier. ' +
                       'Les autres sont convertis.')));
  }
  if (fichiers.length === 0 && (ignores > 0 || illisibles.length > 0)) {
    annonces.textContent = illisibles.length > 0
      ? 'Aucune route lisible dans ce dossier.' : 'Aucune route IGN Rando dans ce dossier.';
    majBoutons();
  }
  const differer = fichiers.length > 20;
  const places = fichiers.map(({ fichier, chemin: cheminLu }) => {
    // Two routes chosen under one name are told apart, as their files are in the zip.
    const chemin = nomUnique(cheminLu, titresPris);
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
      let article, phrase, quoi, r = null;
      try {
        r = await convertir(fichier, barre);
        [article, phrase] = resultat(fichier, chemin, r, idRoute, differer);
        quoi = r.erreur ? 'echec' : r.sans_position ? 'vide'
          : r.exact ? 'exacte' : 'en cause';
      } catch (x) { // a failure of the page's own stays with its file
        article = element('article', { class: 'echec', id: idRoute }, element('h2', {}, chemin),
                          element('p', {}, ILLISIBLE));
        phrase = `${chemin} : ${ILLISIBLE}`;
        quoi = 'echec';
      }
      attente.replaceWith(article);
      const barreOblique = chemin.lastIndexOf('/');
      ajouterAuTableau({
        id: idRoute, nom: chemin.slice(barreOblique + 1), dossier: chemin.slice(0, Math.max(barreOblique, 0)),
        points: r && !r.erreur ? r.nb_points : NaN, km: r && !r.erreur ? r.distance_km : NaN,
        dPlus: r && !r.erreur ? r.d_plus : NaN, altMax: r && !r.erreur ? r.altitude_max : NaN,
        verdict: r && r.textes ? r.textes.verdict : 'illisible', quoi,
        description: (r && r.description) || '',
      });
      issues.push({ phrase, quoi });
      --enAttente;
      majBoutons();
    }
    annonces.textContent = resume(issues);
  });
}

demarrerTravailleur();
preparerTableau(telecharger);

function telecharger(blob, nom) {
  const lien = element('a', { href: adresse(blob), download: nom, hidden: '' });
  document.body.append(lien);
  lien.click();
  lien.remove();
}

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

// A zip of the files, built a piece at a time so that the page stays responsive:
// each entry marked as made on Unix, whose Info-ZIP then reads its UTF-8 name as
// such (bsdtar, 7-Zip and Python read both), with ordinary file permissions.
const MORCEAU_ZIP = 1 << 19;
// The page's thread given back once every few tens of milliseconds, through a
// message (timers are held back to 4 ms once nested).
const canal = new MessageChannel();
const enAttenteDeTour = [];
canal.port1.onmessage = () => enAttenteDeTour.shift()();
let dernierTour = 0;
function laisserLaMain() {
  if (performance.now() - dernierTour < 30) {
    return Promise.resolve();
  }
  return new Promise((ok) => {
    enAttenteDeTour.push(() => {
      dernierTour = performance.now();
      ok();
    });
    canal.port2.postMessage(0);
  });
}
async function archiver(entrees, progres, annule) {
  const morceaux = [];
  let fini;
  const termine = new Promise((ok, ko) => { fini = { ok, ko }; });
  const zip = new fflate.Zip((erreur, donnees, final) => {
    if (erreur) {
      fini.ko(erreur);
      return;
    }
    morceaux.push(donnees);
    if (final) {
      fini.ok();
    }
  });
  const total = Math.max(1, entrees.reduce((s, e) => s + e.octets.length, 0));
  let faits = 0;
  for (const { nom, octets } of entrees) {
    const f = new fflate.ZipDeflate(nom, { level: 6 });
    f.os = 3;
    f.attrs = 0o100644 << 16;
    zip.add(f);
    let i = 0;
    do {
      const fin = Math.min(i + MORCEAU_ZIP, octets.length);
      f.push(octets.subarray(i, fin), fin === octets.length);
      faits += fin - i;
      i = fin;
      progres(faits / total);
      await laisserLaMain();
      if (annule()) {
        zip.terminate();
        return null;
      }
    } while (i < octets.length);
  }
  zip.end();
  await termine;
  return new Blob(morceaux, { type: 'application/zip' });
}

// Every route's PCX5 and GPX files, byte for byte, in one zip. "Effacer" meanwhile
// drops it: `generation` tells.
let generation = 0;
document.getElementById('tout').addEventListener('click', async () => {
  const bouton = document.getElementById('tout');
  const annonces = document.getElementById('annonces');
  const mienne = generation;
  const annule = () => generation !== mienne;
  bouton.disabled = true;
  const pris = new Set(), entrees = [];
  const routes = termines.slice();
  for (const [k, t] of routes.entries()) {
    annonces.textContent = `Préparation de l'archive : route ${k + 1} sur ${routes.length}…`;
    if (!t.gpx) {
      const r = await convertirGpx(t.fichier);
      t.gpx = r.gpx || null;
    }
    if (annule()) {
      return;
    }
    // The folders chosen keep their layout: sous/dossier/NOM.txt.
    entrees.push({ nom: nomUnique(t.dossier + t.sortie, pris),
                   octets: new Uint8Array(await t.pcx5.arrayBuffer()) });
    if (t.gpx) {
      entrees.push({ nom: nomUnique(t.dossier + t.sortieGpx, pris),
                     octets: new Uint8Array(await t.gpx.arrayBuffer()) });
    }
  }
  if (lignesTableau.length >= 2) {
    entrees.push({ nom: nomUnique('rdn2pcx5.csv', pris),
                   octets: new TextEncoder().encode(csvTableau()) });
  }
  const zip = await archiver(entrees, (part) => {
    annonces.textContent = `Compression de l'archive : ${Math.floor(part * 100)} %`;
  }, annule);
  if (!zip) {
    return;
  }
  telecharger(zip, 'rdn2pcx5.zip');
  annonces.textContent = `Archive de ${routes.length} routes prête : rdn2pcx5.zip`;
  bouton.disabled = false;
});

// The results cleared, their addresses given back, the module's memory too.
document.getElementById('effacer').addEventListener('click', () => {
  for (const a of adresses) {
    URL.revokeObjectURL(a);
  }
  adresses = [];
  termines = [];
  titresPris = new Set();
  aDessiner = new Set();
  viderTableau();
  ++generation;
  document.getElementById('tout').disabled = false;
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
const COLLATION = new Intl.Collator('fr', { numeric: true });
function traiterDossier(trouves, illisibles = []) {
  const routes = trouves.filter((t) => estRoute(t.chemin));
  routes.sort((a, b) => COLLATION.compare(a.chemin, b.chemin));
  traiter(routes, trouves.length - routes.length, illisibles);
}
const dossierChoisi = document.getElementById('dossier');
document.getElementById('choisir-dossier').addEventListener('click', () => dossierChoisi.click());
dossierChoisi.addEventListener('change', () => {
  traiterDossier([...dossierChoisi.files].map((fichier) => ({
    fichier, chemin: fichier.webkitRelativePath || fichier.name,
  })));
  dossierChoisi.value = '';
});

// The files under a dropped folder, with their paths; an entry that cannot be read
// is kept by its path, to be said, and the others are read on.
async function lireEntree(entree, trouves, illisibles) {
  const chemin = entree.fullPath.replace(/^\//, '');
  try {
    if (entree.isFile) {
      const fichier = await new Promise((ok, ko) => entree.file(ok, ko));
      trouves.push({ fichier, chemin });
    } else if (entree.isDirectory) {
      const lecteur = entree.createReader();
      for (;;) {
        const lot = await new Promise((ok, ko) => lecteur.readEntries(ok, ko));
        if (lot.length === 0) {
          break;
        }
        for (const e of lot) {
          await lireEntree(e, trouves, illisibles);
        }
      }
    }
  } catch (x) {
    illisibles.push(chemin);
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
  const trouves = [], illisibles = [];
  for (const x of entrees) {
    if (x) {
      await lireEntree(x, trouves, illisibles);
    }
  }
  traiterDossier(trouves, illisibles);
});
