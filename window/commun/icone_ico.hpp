#pragma once

#include <string>

namespace fenetre {

// The program icon as the bytes of a .ico file: one 16 x 16 image, 24-bit colour,
// every pixel opaque.
std::string octets_ico();

} // namespace fenetre
