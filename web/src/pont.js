// The page's side of its worker: one call shape, appeler(methode, arguments,
// { progres }) → a promise of the result (its `id` for annuler), whose calls the
// worker runs one at a time, in order. A call whose worker cannot start, or dies,
// resolves with the error `perdu`; a call cancelled before it starts resolves with
// { annule: true }. Nothing here waits for ever, and nothing rejects.
export function creerPont(code, perdu) {
  let prochainId = 0;
  const attentes = new Map();
  let travailleur = null;
  let mort = false;

  function perdre() {
    mort = true;
    for (const [id, attente] of attentes) {
      attentes.delete(id);
      attente.resoudre({ erreur: perdu });
    }
  }
  function recevoir(e) {
    const { id } = e.data;
    const attente = attentes.get(id);
    if (!attente) {
      return;
    }
    if (e.data.progres !== undefined) {
      attente.progres(e.data.progres);
      return;
    }
    attentes.delete(id);
    attente.resoudre(e.data.erreur === 'annulé' ? { annule: true }
      : e.data.erreur !== undefined ? { erreur: e.data.erreur } : e.data.resultat);
  }

  const adresse = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
  try {
    travailleur = new Worker(adresse);
    travailleur.onerror = perdre;
    travailleur.onmessageerror = perdre;
    travailleur.onmessage = recevoir;
  } catch (x) {
    mort = true;
  } finally {
    URL.revokeObjectURL(adresse);
  }

  return {
    appeler(methode, args, { progres = () => {} } = {}) {
      const id = prochainId++;
      const resultat = new Promise((resoudre) => {
        if (mort) {
          resoudre({ erreur: perdu });
          return;
        }
        attentes.set(id, { resoudre, progres });
        travailleur.postMessage({ id, methode, arguments: args });
      });
      resultat.id = id;
      return resultat;
    },
    // A message of the page's own to the worker, outside of any call.
    signaler(message, transferts = []) {
      if (!mort) {
        travailleur.postMessage(message, transferts);
      }
    },
    annuler(id) {
      if (!mort && attentes.has(id)) {
        travailleur.postMessage({ annuler: id });
      }
    },
    // Every call still waiting resolves as cancelled; the worker and its memory go.
    arreter() {
      if (travailleur) {
        travailleur.terminate();
      }
      mort = true;
      for (const [id, attente] of attentes) {
        attentes.delete(id);
        attente.resoudre({ annule: true });
      }
    },
  };
}
