#include "verification.hpp"

#include "ligne_trace.hpp"
#include "nombres.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

namespace conversion {

namespace {

constexpr double ecart_admis = 5e-7;

// A whole text read as one decimal number, with a sign of its own allowed.
std::optional<double> nombre_entier(std::string_view texte) {
    bool negatif = false;
    if (!texte.empty() && (texte.front() == '+' || texte.front() == '-')) {
        negatif = texte.front() == '-';
        texte.remove_prefix(1);
        if (!texte.empty() && (texte.front() == '+' || texte.front() == '-')) {
            return std::nullopt;
        }
    }
    const std::optional<double> valeur = lire_decimal(texte);
    if (!valeur || !texte.empty()) {
        return std::nullopt;
    }
    return negatif ? -*valeur : *valeur;
}

// The n-th word (from 0) of a line split at spaces.
std::string_view mot(std::string_view ligne, std::size_t n) {
    for (std::size_t i = 0;; --n) {
        i = ligne.find_first_not_of(' ', i);
        if (i == std::string_view::npos) {
            return {};
        }
        const std::size_t fin = std::min(ligne.find(' ', i), ligne.size());
        if (n == 0) {
            return ligne.substr(i, fin - i);
        }
        i = fin;
    }
}

// A track line's coordinates: columns 4 to 26 at full width, and up to the date
// when shorter sources have moved it left. The line has no altitude text.
std::string_view colonnes_pcx5(std::string_view ligne) {
    return caracteres(ligne.substr(0, ligne.size() - date_heure.size()), 4, 26);
}

} // namespace

bool coordonnees_conservees(std::string_view position) {
    const auto route = lire_coordonnees(caracteres(position, 13, position.size()));
    if (!route) {
        return false;
    }
    const auto [latitude, longitude] = *route;

    const ligne_trace pcx5(caracteres(position, 13, 31), {});
    const std::string_view ligne = pcx5.texte();
    const std::string_view nord = mot(ligne, 1), est_ouest = mot(ligne, 2);
    if (!nord.starts_with('N') || !(est_ouest.starts_with('E') || est_ouest.starts_with('W'))) {
        return false;
    }
    const std::optional<double> lat_pcx5 = nombre_entier(nord.substr(1));
    std::optional<double> lon_pcx5 = nombre_entier(est_ouest.substr(1));
    if (!lat_pcx5 || !lon_pcx5) {
        return false;
    }
    if (est_ouest.front() == 'W') {
        *lon_pcx5 = -*lon_pcx5;
    }
    return std::fabs(latitude - *lat_pcx5) <= ecart_admis &&
           std::fabs(longitude - *lon_pcx5) <= ecart_admis;
}

void verification::examiner_position(std::string_view ligne) {
    if (coordonnees_conservees(ligne)) {
        return;
    }
    ++bilan_.nb_inexacts;
    if (constats_ != nullptr) {
        std::string_view route = caracteres(ligne, 13, ligne.size());
        route = route.substr(0, route.find('<'));
        const ligne_trace pcx5(caracteres(ligne, 13, 31), {});
        constats_->constater({constat::genre::inexact, bilan_.nb_points, numero_ligne_, route,
                              colonnes_pcx5(pcx5.texte())});
    }
}

void verification::noter_sans_altitude() {
    ++bilan_.nb_sans_altitude;
    if (constats_ != nullptr) {
        constats_->constater(
            {constat::genre::sans_altitude, bilan_.nb_points, ligne_point_, {}, {}});
    }
}

void verification::noter_ignore() {
    ++bilan_.nb_ignores;
    if (constats_ != nullptr) {
        constats_->constater({constat::genre::ignore, bilan_.nb_points, numero_ligne_, {}, {}});
    }
}

} // namespace conversion
