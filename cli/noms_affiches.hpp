#pragma once

#include <string>
#include <string_view>

namespace cli {

// A file name as the CLI prints it, never raw: control characters and bytes that
// are not UTF-8 are escaped as a POSIX shell quotes them ($'a\033b', $'a\nb'), and
// a name holding a space or a character a shell takes for its own is quoted
// ('mon parcours.rdn'; on Windows "mon parcours.rdn"), so that it can be pasted back.
std::string nom_affiche(std::string_view nom);

// The same between « »: not quoted, but in the $'…' form when it holds a control
// character or a byte that is not UTF-8, so that it reads only one way.
std::string nom_cite(std::string_view nom);

} // namespace cli
