#pragma once

#include "trace.hpp"

#include <array>
#include <cstddef>
#include <cstring>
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

// One track line, from a POSITION line and an altitude text, by fixed columns.
class ligne_trace {
public:
    ligne_trace(std::string_view position, std::string_view altitude) noexcept;

    std::string_view texte() const noexcept { return {octets_.data(), taille_}; }

private:
    void joindre(std::string_view morceau) noexcept {
        if (!morceau.empty()) { // an empty piece may have no bytes at all to point to
            std::memcpy(octets_.data() + taille_, morceau.data(), morceau.size());
        }
        taille_ += morceau.size();
    }

    // The widest line: every source at full width.
    std::array<char, 54> octets_{};
    std::size_t taille_ = 0;
};

// Writes the header, then one track line per point, each line handed over in turn.
void ecrire_pcx5(std::streambuf& sortie, const trace& t);

} // namespace conversion
