#include "verification.hpp"

#include "distances.hpp"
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

namespace {

// The coordinates a PCX5 reader takes from the track line of a POSITION line: the
// second word after its letter N, the third after its letter E or W.
std::optional<std::pair<double, double>> lues_pcx5(std::string_view position) {
    const ligne_trace pcx5(caracteres(position, 13, 31), {});
    const std::string_view ligne = pcx5.texte();
    const std::string_view nord = mot(ligne, 1), est_ouest = mot(ligne, 2);
    if (!nord.starts_with('N') || !(est_ouest.starts_with('E') || est_ouest.starts_with('W'))) {
        return std::nullopt;
    }
    const std::optional<double> lat_pcx5 = nombre_entier(nord.substr(1));
    const std::optional<double> lon_pcx5 = nombre_entier(est_ouest.substr(1));
    if (!lat_pcx5 || !lon_pcx5) {
        return std::nullopt;
    }
    return std::pair{*lat_pcx5, est_ouest.front() == 'W' ? -*lon_pcx5 : *lon_pcx5};
}

} // namespace

bool coordonnees_conservees(std::string_view position) {
    const auto route = lire_coordonnees(caracteres(position, 13, position.size()));
    const auto pcx5 = route ? lues_pcx5(position) : std::nullopt;
    return pcx5 && std::fabs(route->first - pcx5->first) <= ecart_admis &&
           std::fabs(route->second - pcx5->second) <= ecart_admis;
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
        // How far the GPS puts the point, when both lines give coordinates.
        double ecart = NAN;
        const auto vraie = lire_coordonnees(route);
        if (const auto lue = lues_pcx5(ligne); vraie && lue) {
            ecart = distance_km(vraie->first, vraie->second, lue->first, lue->second);
        }
        constats_->constater({constat::genre::inexact, bilan_.nb_points, numero_ligne_, route,
                              colonnes_pcx5(pcx5.texte()), ecart});
    }
}

void verification::noter_sans_altitude() {
    ++bilan_.nb_sans_altitude;
    if (constats_ != nullptr) {
        constats_->constater(
            {constat::genre::sans_altitude, bilan_.nb_points, ligne_point_, {}, {}, NAN});
    }
}

void verification::noter_ignore() {
    ++bilan_.nb_ignores;
    if (constats_ != nullptr) {
        constats_->constater(
            {constat::genre::ignore, bilan_.nb_points, numero_ligne_, {}, {}, NAN});
    }
}

} // namespace conversion
