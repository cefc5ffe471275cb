// The page's thread given back once every few tens of milliseconds, through a
// message (timers are held back to 4 ms once nested), so that a long job keeps the
// page responsive.
const canal = new MessageChannel();
const enAttente = [];
canal.port1.onmessage = () => enAttente.shift()();
let dernierTour = 0;

export function laisserLaMain() {
  if (performance.now() - dernierTour < 30) {
    return Promise.resolve();
  }
  return new Promise((ok) => {
    enAttente.push(() => {
      dernierTour = performance.now();
      ok();
    });
    canal.port2.postMessage(0);
  });
}
