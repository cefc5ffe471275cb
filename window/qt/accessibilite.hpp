#pragma once

namespace fenetre {

// Tells Qt's accessibility how to present the status line (a status bar named by
// its text) and the link label (a link whose one action is its click); before
// the window's widgets exist, once.
void installer_accessibilite();

} // namespace fenetre
