#pragma once

#include <QApplication>

namespace fenetre {

// From the application object's creation to the end of the event loop: titles the
// application, shows the window, runs the loop, then destroys the window and
// releases the selection. Returns the process's exit code.
int demarrer(QApplication& application);

} // namespace fenetre
