// Routes chosen as files, as a folder (its sub-folders included) or dropped anywhere
// in the window: each folder's routes in French order, its other files counted, an
// entry the browser cannot read kept by its path to be said.
import { traiter } from './file.js';
import { COLLATION } from './textes.js';

const estRoute = (nom) => /\.rdn$/i.test(nom);

function traiterDossier(trouves, illisibles = []) {
  const routes = trouves.filter((t) => estRoute(t.chemin));
  routes.sort((a, b) => COLLATION.compare(a.chemin, b.chemin));
  return traiter(routes, trouves.length - routes.length, illisibles);
}

// The files under a dropped folder, with their paths; the others are read on past
// an entry that cannot be read.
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

export function preparerChoix() {
  const entree = document.getElementById('fichiers');
  document.getElementById('choisir').addEventListener('click', () => entree.click());
  entree.addEventListener('change', () => {
    traiter([...entree.files].map((fichier) => ({ fichier, chemin: fichier.name })));
    entree.value = '';
  });
  const dossier = document.getElementById('dossier');
  document.getElementById('choisir-dossier').addEventListener('click', () => dossier.click());
  dossier.addEventListener('change', () => {
    traiterDossier([...dossier.files].map((fichier) => ({
      fichier, chemin: fichier.webkitRelativePath || fichier.name,
    })));
    dossier.value = '';
  });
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
}
