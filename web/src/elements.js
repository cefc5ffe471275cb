// Elements of the page and of its drawings, made with their attributes and
// children; "svg:" names an SVG one.
const NS = 'http://www.w3.org/2000/svg';

export function element(nom, attributs = {}, ...enfants) {
  const e = nom.startsWith('svg:') ? document.createElementNS(NS, nom.slice(4))
                                   : document.createElement(nom);
  for (const [cle, valeur] of Object.entries(attributs)) {
    e.setAttribute(cle, valeur);
  }
  e.append(...enfants);
  return e;
}
