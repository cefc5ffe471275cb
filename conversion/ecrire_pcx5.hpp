#pragma once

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

// The fixed date and time of every track line, with a space on each side.
inline constexpr std::string_view date_heure = " 01-JAN-00 00:00:00 ";

// The track line of one point, by fixed columns. `colonnes` are characters 13 to 31
// of the POSITION line, as many as it has: the only ones a track line takes.
class ligne_trace {
public:
    ligne_trace(std::string_view colonnes, std::string_view altitude) noexcept;
    explicit ligne_trace(const point_trace& p) noexcept
        : ligne_trace(p.position(), p.texte_altitude()) {}

    std::string_view texte() const noexcept { return {octets_.data(), taille_}; }

private:
    // Every source at full width.
    std::array<char, 54> octets_{};
    std::size_t taille_ = 0;
};

// Writes the header, then one track line per point, each line ended by CR LF; a
// short write is an I/O failure.
void ecrire_pcx5(std::streambuf& sortie, const trace& t);

} // namespace conversion
