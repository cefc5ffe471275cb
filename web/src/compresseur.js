// The zip's worker: the entries the page's worker writes come to it through a port
// of their own, and are deflated and put in the archive here while that worker
// writes the next ones. On its port: { debut }, then { nom, octets } for each entry,
// each answered by { fait } once it is in, then { fin }, answered by { blob } or
// { erreur }. The page hands it the port: { port }.
import { creerArchive } from './archive.js';

function servir(port) {
  let archive = null;
  let erreur = null;
  let suite = Promise.resolve();
  port.onmessage = (e) => {
    const d = e.data;
    suite = suite.then(async () => {
      if (d.debut) {
        archive = creerArchive();
        erreur = null;
      } else if (d.fin) {
        try {
          port.postMessage(erreur ? { erreur } : { blob: archive.fermer() });
        } catch (x) {
          port.postMessage({ erreur: String(x) });
        }
        archive = null;
      } else {
        // Every entry is answered, so that the writer never waits for ever; the
        // first failure is said at the end.
        try {
          if (!erreur) {
            await archive.ajouter(d.nom, d.octets);
          }
        } catch (x) {
          erreur = String(x);
        }
        port.postMessage({ fait: true });
      }
    });
  };
}

onmessage = (e) => {
  if (e.data.port) {
    servir(e.data.port);
  }
};
