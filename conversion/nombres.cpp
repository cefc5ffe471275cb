#include "nombres.hpp"

#include <cstdint>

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

} // namespace conversion
