'use strict';
// What the drawings share: elements, French numbers, round steps.

const NS = 'http://www.w3.org/2000/svg';

function element(nom, attributs = {}, ...enfants) {
  const e = nom.startsWith('svg:') ? document.createElementNS(NS, nom.slice(4))
                                   : document.createElement(nom);
  for (const [cle, valeur] of Object.entries(attributs)) {
    e.setAttribute(cle, valeur);
  }
  e.append(...enfants);
  return e;
}

const FORMAT_ENTIER = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 0 });
const FORMAT_KM = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1, minimumFractionDigits: 1 });

// A step of 1, 2 or 5 times a power of ten, giving about `n` ticks over `etendue`.
function pasRond(etendue, n) {
  const brut = Math.max(etendue, 1e-9) / n;
  const puissance = 10 ** Math.floor(Math.log10(brut));
  return [1, 2, 5, 10].map((m) => m * puissance).find((p) => p >= brut);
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

