#pragma once

#include <QApplication>

namespace fenetre {

// Where the window is to be shown, before the application object exists.
enum class affichage {
    x11,      // an X server is at hand and the user chose no platform
    wayland,  // Wayland alone
    tel_quel, // the user's choice
    aucun,    // nothing to show it on
};
// From the environment's QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (null when
// unset), and whether Qt's Wayland plugin is installed.
affichage choisir_affichage(const char* plateforme, const char* x11, const char* wayland,
                            bool greffon_wayland);
// Acts on the choice from the real environment: false when there is nothing to show
// the window on.
bool preparer_affichage();

// From the application object's creation to the end of the event loop: titles the
// application, shows the window, runs the loop, then destroys the window and
// releases the selection. Returns the process's exit code.
int demarrer(QApplication& application);

// Qt's own texts (the standard dialogs' buttons and labels) in French, whatever the
// locale, like the rest of the program.
void traduire_qt(QApplication& application);

} // namespace fenetre
