#pragma once

#include "caracteres.hpp"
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

// The widest track line: every source at full width.
inline constexpr std::size_t longueur_ligne_trace_max = 54;

// Puts the track line of a point, by fixed columns, at `destination`, which has
// room for the widest; returns its length. `colonnes` are characters 13 to 31 of
// the POSITION line, as many as it has: the only ones a track line takes.
std::size_t composer_ligne_trace(std::string_view colonnes, std::string_view altitude,
                                 char* destination) noexcept;

// One track line on its own, from a whole POSITION line and an altitude text.
class ligne_trace {
public:
    ligne_trace(std::string_view position, std::string_view altitude) noexcept
        : taille_(composer_ligne_trace(caracteres(position, 13, 31), altitude, octets_.data())) {}

    std::string_view texte() const noexcept { return {octets_.data(), taille_}; }

private:
    std::array<char, longueur_ligne_trace_max> octets_{};
    std::size_t taille_;
};

// Writes the header, then one track line per point, each line handed over in turn.
void ecrire_pcx5(std::streambuf& sortie, const trace& t);

} // namespace conversion
