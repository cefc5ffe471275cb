#include "verification.hpp"

#include "ecrire_pcx5.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

namespace conversion {

namespace {

constexpr double puissances[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 10^e, exact up to 10^22.
double puissance(int e) {
    double p = 1;
    for (; e > 22; e -= 22) {
        p *= puissances[22];
    }
    return p * puissances[e];
}

} // namespace

// One reading for every build: the WebAssembly C++ library reads no floating-point
// number from characters, and strtod follows the locale (a window program sets the
// user's) and works in software on 128 bits there. Up to 15 significant digits and
// 22 decimals (every number a route writes), the digits' integer over a power of ten
// is one correctly rounded division, as from_chars gives. Longer numbers keep their
// first 19 digits and come within a few units of the last place, far inside what
// the check tells apart.
std::optional<double> lire_decimal(std::string_view& texte) {
    const bool negatif = texte.starts_with('-');
    std::size_t n = negatif ? 1 : 0;
    bool chiffre = false, point = false;
    std::uint64_t mantisse = 0;
    int significatifs = 0, decimales = 0, ecartes = 0;
    for (; n < texte.size(); ++n) {
        const char c = texte[n];
        if (c >= '0' && c <= '9') {
            chiffre = true;
            if (mantisse != 0 || c != '0') {
                ++significatifs;
            }
            if (significatifs <= 19) {
                mantisse = mantisse * 10 + static_cast<std::uint64_t>(c - '0');
                decimales += point ? 1 : 0;
            } else if (!point) {
                ++ecartes; // an integer digit past the 19th still counts for the scale
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!chiffre) {
        return std::nullopt;
    }
    texte.remove_prefix(n);
    double valeur = static_cast<double>(mantisse);
    if (ecartes > 0) {
        valeur *= puissance(ecartes);
    } else if (decimales <= 22) {
        valeur /= puissances[decimales];
    } else {
        valeur = valeur / puissances[22] / puissance(decimales - 22);
    }
    return negatif ? -valeur : valeur;
}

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

std::optional<std::pair<double, double>> lire_coordonnees(std::string_view route) {
    const std::optional<double> latitude = lire_decimal(route);
    if (!latitude || !route.starts_with(',')) {
        return std::nullopt;
    }
    route.remove_prefix(1);
    const std::optional<double> longitude = lire_decimal(route);
    if (!longitude) {
        return std::nullopt;
    }
    return std::pair{*latitude, *longitude};
}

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
