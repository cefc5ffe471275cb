#pragma once

#include "ligne_trace.hpp"
#include "trace.hpp"

#include <array>
#include <cstddef>
#include <streambuf>
#include <string_view>

namespace conversion {

inline constexpr std::array<std::string_view, 11> entete{
    "",
    "H  SOFTWARE NAME & VERSION",
    "I  PCX5 2.09",
    "",
    "H  R DATUM                IDX DA             DF             DX             DY             DZ",
    "M  G WGS 84               121 +0.000000e+000 +0.000000e+000 +0.000000e+000 +0.000000e+000 "
    "+0.000000e+000",
    "",
    "H  COORDINATE SYSTEM",
    "U  LAT LON DEG",
    "",
    "H  LATITUDE    LONGITUDE   DATE      TIME     ALT      ;track",
};

// Writes the header, then one track line per point, each line ended by CR LF; a
// short write is an I/O failure.
void ecrire_pcx5(std::streambuf& sortie, const trace& t);

} // namespace conversion
