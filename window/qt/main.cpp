/*
 * Entry point of the Qt window: the display platform is chosen before QApplication exists, since
 * Qt picks its platform when that object is built.
 */
#include "programme.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    if (!fenetre::preparer_affichage()) {
        std::fputs("rdn2pcx5 : aucun affichage graphique, ni X11 (DISPLAY) ni Wayland "
                   "(WAYLAND_DISPLAY, avec le paquet qt6-wayland). La fenêtre s'ouvre dans "
                   "une session graphique ; rdn2pcx5-cli convertit sans fenêtre.\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    return fenetre::demarrer(application);
}
