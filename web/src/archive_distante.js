// The zip as the page's worker makes it: through a port to the zip's worker
// (compresseur.js), which deflates each entry while this one writes the next. Each
// entry goes as a copy of its own, handed over, so that the caller may write the
// next one in the memory it came from; at most a few wait there, the caller waiting
// meanwhile. perdre(texte) ends it with that failure, when the zip's worker is gone.
const EN_VOL = 8;

export function archiveDistante(port) {
  let enVol = 0;
  let place = null;
  let fin = null;
  let perdue = null;
  const liberer = () => {
    if (place) {
      place();
      place = null;
    }
  };
  port.onmessage = (e) => {
    if (e.data.fait) {
      --enVol;
      liberer();
    } else if (fin) {
      fin(e.data);
    }
  };
  port.postMessage({ debut: true });
  return {
    async ajouter(nom, octets) {
      if (perdue) {
        throw new Error(perdue);
      }
      const copie = octets.slice();
      port.postMessage({ nom, octets: copie }, [copie.buffer]);
      ++enVol;
      while (enVol >= EN_VOL && !perdue) {
        await new Promise((ok) => { place = ok; });
      }
    },
    fermer() {
      return new Promise((ok, ko) => {
        fin = (d) => (d.blob ? ok(d.blob) : ko(new Error(d.erreur)));
        if (perdue) {
          fin({ erreur: perdue });
          return;
        }
        port.postMessage({ fin: true });
      });
    },
    perdre(texte) {
      perdue = texte;
      liberer();
      if (fin) {
        fin({ erreur: texte });
      }
    },
  };
}
