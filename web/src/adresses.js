// The download addresses the page has made, given back by "Effacer".
let adresses = [];

export function adresse(blob) {
  const a = URL.createObjectURL(blob);
  adresses.push(a);
  return a;
}

export function rendreAdresses() {
  for (const a of adresses) {
    URL.revokeObjectURL(a);
  }
  adresses = [];
}

// A file handed to the browser, as a link followed.
export function telecharger(blob, nom) {
  const lien = document.createElement('a');
  lien.href = adresse(blob);
  lien.download = nom;
  lien.hidden = true;
  document.body.append(lien);
  lien.click();
  lien.remove();
}
