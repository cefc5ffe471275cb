#pragma once

#include "trace.hpp"

#include <streambuf>

namespace conversion {

// Reads a route file to its end and collects its POSITION and ALTITUDE lines.
void lire_rdn(std::streambuf& route, trace& t);

} // namespace conversion
