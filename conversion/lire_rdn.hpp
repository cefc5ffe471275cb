#pragma once

#include "observateur_positions.hpp"
#include "trace.hpp"
#include "verification.hpp"

#include <cstddef>
#include <streambuf>
#include <string_view>

namespace conversion {

// Reads a route file to its end: its POSITION and ALTITUDE lines into the track,
// every line to the check, each POSITION and ALTITUDE line to the observer, in one
// pass; the check has judged a POSITION line when the observer sees it. Any of
// the three may be left out: the check alone keeps no track.
void lire_rdn(std::streambuf& route, trace* t, verification* v = nullptr,
              observateur_positions* o = nullptr);

} // namespace conversion
