#pragma once

#include "trace.hpp"
#include "verification.hpp"

#include <streambuf>

namespace conversion {

// Reads a route file to its end and collects its POSITION and ALTITUDE lines.
void lire_rdn(std::streambuf& route, trace& t);
// The same, with every line also shown to a check of the route.
void lire_rdn(std::streambuf& route, trace& t, verification& v);
// The check alone, on the same lines, keeping no track.
void verifier_rdn(std::streambuf& route, verification& v);

} // namespace conversion
