#!/usr/bin/python3
# The window as a screen reader sees it through AT-SPI: names and roles, the
# link's action, and the status bar's change event after Alt+E.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

programme, trace_navigateur = sys.argv[1], sys.argv[2]
echecs = []


def verifier(condition, message):
    if not condition:
        echecs.append(message)


# Until the condition holds, however busy the machine: the test's own limit (ctest's)
# ends a wait that never does.
ATTENTE_MAX = 900


def attendre(condition, secondes=ATTENTE_MAX):
    fin = time.monotonic() + secondes
    while time.monotonic() < fin:
        resultat = condition()
        if resultat:
            return resultat
        time.sleep(0.1)
    return None


def application():
    bureau = pyatspi.Registry.getDesktop(0)
    for i in range(bureau.childCount):
        a = bureau.getChildAtIndex(i)
        if a is not None and a.name == "rdn2pcx5":
            return a
    return None


def tous(racine):
    pile = [racine]
    while pile:
        o = pile.pop()
        yield o
        pile.extend(o.getChildAtIndex(i) for i in range(o.childCount))


processus = subprocess.Popen([programme])
try:
    app = attendre(application)
    verifier(app is not None, "application « rdn2pcx5 » introuvable")
    if app is None:
        raise SystemExit(1)
    fenetre = attendre(lambda: app.childCount > 0 and app.getChildAtIndex(0))
    verifier(fenetre.name == " IGN Rando -> PCX5", f"nom de la fenêtre : {fenetre.name!r}")

    par_role = {}
    attendre(lambda: any(o.getRole() == pyatspi.ROLE_STATUS_BAR for o in tous(fenetre)))
    for o in tous(fenetre):
        par_role.setdefault(o.getRole(), []).append(o)

    editions = sorted(o.name for o in par_role.get(pyatspi.ROLE_TEXT, []))
    verifier(editions == ["Fichier IGN Rando", "Fichier PCX5"], f"zones de saisie : {editions}")
    boutons = sorted(o.name for o in par_role.get(pyatspi.ROLE_PUSH_BUTTON, []))
    verifier(len(boutons) == 4, f"boutons : {boutons}")

    etats = par_role.get(pyatspi.ROLE_STATUS_BAR, [])
    verifier(len(etats) == 1, f"barres d'état : {len(etats)}")
    liens = par_role.get(pyatspi.ROLE_LINK, [])
    verifier(len(liens) == 1 and liens[0].name.startswith("Ostrelle - "), "lien introuvable")

    # Listen before pressing; then Alt+E with nothing chosen.
    vus = []

    def noter(evenement):
        if evenement.source.getRole() == pyatspi.ROLE_STATUS_BAR:
            vus.append(evenement.source.name)

    pyatspi.Registry.registerEventListener(noter, "object:property-change:accessible-name")
    boucle = GLib.MainLoop()
    contexte = boucle.get_context()
    subprocess.run(["xdotool", "search", "--sync", "--name", "IGN Rando -> PCX5",
                    "windowactivate", "--sync", "key", "alt+e"], check=False)
    fin = time.monotonic() + ATTENTE_MAX
    while not vus and time.monotonic() < fin:
        contexte.iteration(False)
        time.sleep(0.02)
    verifier(any(v.startswith("Problème : Fichier IGN Rando") for v in vus),
             f"aucun changement de la barre d'état reçu : {vus}")
    if etats:
        verifier(etats[0].name.startswith("Problème"), f"barre d'état : {etats[0].name!r}")

    if liens:
        action = liens[0].queryAction()
        verifier(action.nActions == 1, f"actions du lien : {action.nActions}")
        action.doAction(0)
        ouvert = attendre(lambda: os.path.exists(trace_navigateur)
                          and open(trace_navigateur).read().strip())
        verifier(ouvert and ouvert.startswith("http"), f"navigateur non appelé : {ouvert!r}")
        verifier(not liens[0].getState().contains(pyatspi.STATE_FOCUSABLE), "lien focalisable")
finally:
    processus.terminate()
    processus.wait(10)

for e in echecs:
    print("ÉCHEC :", e)
sys.exit(1 if echecs else 0)
