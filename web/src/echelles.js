// Numbers as the drawings show them, and their round steps.

export const FORMAT_ENTIER = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 0 });
export const FORMAT_KM = new Intl.NumberFormat('fr-FR',
                                               { maximumFractionDigits: 1, minimumFractionDigits: 1 });

// A step of 1, 2 or 5 times a power of ten, giving about `n` ticks over `etendue`.
export function pasRond(etendue, n) {
  const brut = Math.max(etendue, 1e-9) / Math.max(n, 1);
  const puissance = 10 ** Math.floor(Math.log10(brut));
  return [1, 2, 5, 10].map((m) => m * puissance).find((p) => p >= brut * (1 - 1e-12));
}

// The decimals a step needs for its ticks to read apart: 0 for 1 or more, 1 for 0.5.
export function decimalesDuPas(pas) {
  return Math.max(0, -Math.floor(Math.log10(pas) + 1e-9));
}

// Ticks of a round step over [debut, fin], from the first multiple of the step at or
// after `debut` to the last at or before `fin`: each a value and its label, with the
// decimals its step needs, so that no two labels read alike and each sits at its
// value.
export function graduations(debut, fin, pas) {
  const decimales = decimalesDuPas(pas);
  const format = new Intl.NumberFormat('fr-FR', { minimumFractionDigits: decimales,
                                                  maximumFractionDigits: decimales });
  const ticks = [];
  for (let k = Math.ceil(debut / pas - 1e-9); k * pas <= fin + pas * 1e-9; ++k) {
    const valeur = Number((k * pas).toFixed(decimales));
    ticks.push({ valeur, texte: format.format(valeur) });
  }
  return ticks;
}

// The smallest and largest of many numbers, without spreading them into a call.
export function bornes(valeurs) {
  let min = Infinity, max = -Infinity;
  for (const v of valeurs) {
    min = Math.min(min, v);
    max = Math.max(max, v);
  }
  return [min, max];
}
