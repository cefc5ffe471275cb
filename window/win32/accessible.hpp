#pragma once

#include "window/commun/description.hpp"

#include <windows.h>

#include <functional>
#include <string>

namespace fenetre {

// What a control tells assistive technology beyond the system's own account of
// it: a fixed name, or its role, state and default action (see accessibilite_de).
struct presentation_accessible {
    accessibilite quoi;
    std::function<void()> action_par_defaut; // the link's
};

// The answer to WM_GETOBJECT for the control `h`: for its client object, the
// system's own accessible object with the presentation laid over it; 0 for the
// other objects, which the caller then leaves to the system.
LRESULT objet_accessible(HWND h, WPARAM w, LPARAM l, const presentation_accessible& p);

// Tells screen readers that the control's text, its name, has changed, politely,
// as a status bar's does.
void annoncer_nouveau_nom(HWND h);

// Marks the control as a polite live region where the system keeps such marks.
void marquer_region_vivante(HWND h);

} // namespace fenetre
