// The page's texts, every one composed by the core: those fixed (some with a place
// for a name, "{nom}"), the verdicts and the table's columns, put into the page when
// it is built, so that it has them even when the module cannot start. Texts with a
// count are the module's to compose, through the worker.
import CONSTANTES from 'rdn2pcx5-constantes';

export { CONSTANTES };
export const TEXTES = CONSTANTES.textes;

// A fixed text with its places filled: remplir(TEXTES.conversion_de, { nom }).
export function remplir(modele, valeurs) {
  return modele.replace(/\{(\w+)\}/g, (tout, cle) => (cle in valeurs ? String(valeurs[cle]) : tout));
}

// Names sorted as French sorts them, numbers within them by their value.
export const COLLATION = new Intl.Collator('fr', { numeric: true });
