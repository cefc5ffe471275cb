#pragma once

#include <windows.h>

namespace fenetre {

// From the start of the program to the end of its event loop: shows the window as
// the process was asked to, runs the loop, then destroys the window and releases
// the selection. Returns the process's exit code.
int demarrer(HINSTANCE instance, int affichage);

} // namespace fenetre
