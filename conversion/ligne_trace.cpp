#include "ligne_trace.hpp"

#include "caracteres.hpp"

#include <cstring>

namespace conversion {

ligne_trace::ligne_trace(std::string_view colonnes, std::string_view altitude) noexcept {
    // Each piece is bounded, so that the widest line fills the buffer exactly.
    auto joindre = [this](std::string_view morceau) {
        if (!morceau.empty()) { // an empty piece may point nowhere
            std::memcpy(octets_.data() + taille_, morceau.data(), morceau.size());
            taille_ += morceau.size();
        }
    };
    // Counted from character 13 of the POSITION line: its character 23 is the 11th.
    const bool ouest = caracteres(colonnes, 11, 11) == "-";
    const std::size_t debut_longitude = ouest ? 12 : 11;
    joindre("T  N");
    joindre(caracteres(colonnes, 1, 9));
    joindre(ouest ? "0 W00" : "0 E00");
    joindre(caracteres(colonnes, debut_longitude, debut_longitude + 7));
    joindre(date_heure);
    joindre(altitude.substr(0, 8));
}

} // namespace conversion
