#include "nombres.hpp"

#include "caracteres.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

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

std::optional<texte_decimal> decimal_entier(std::string_view texte) {
    texte_decimal d;
    if (!texte.empty() && (texte.front() == '+' || texte.front() == '-')) {
        d.negatif = texte.front() == '-';
        texte.remove_prefix(1);
    }
    const std::size_t point = texte.find('.');
    std::string_view entiers = texte.substr(0, point);
    std::string_view decimales =
        point == std::string_view::npos ? std::string_view() : texte.substr(point + 1);
    const auto chiffres = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if ((entiers.empty() && decimales.empty()) || !chiffres(entiers) || !chiffres(decimales)) {
        return std::nullopt;
    }
    entiers.remove_prefix(std::min(entiers.find_first_not_of('0'), entiers.size()));
    decimales = decimales.substr(0, decimales.find_last_not_of('0') + 1);
    d.entiers = entiers;
    d.decimales = decimales;
    return d;
}

// The characters lire_decimal takes, without its arithmetic: the GPX file wants
// the text alone, and reads a million of them.
std::optional<std::string_view> prefixe_decimal(std::string_view& texte) {
    std::size_t n = texte.starts_with('-') ? 1 : 0;
    bool chiffre = false, point = false;
    for (; n < texte.size(); ++n) {
        const char c = texte[n];
        if (c >= '0' && c <= '9') {
            chiffre = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!chiffre) {
        return std::nullopt;
    }
    const std::string_view nombre = texte.substr(0, n);
    texte.remove_prefix(n);
    return nombre;
}

namespace {

std::string_view sans_blancs(std::string_view texte) {
    const std::size_t debut = texte.find_first_not_of(" \t");
    if (debut == std::string_view::npos) {
        return {};
    }
    return texte.substr(debut, texte.find_last_not_of(" \t") - debut + 1);
}

} // namespace

std::optional<nombre_lu> altitude_de_ligne(std::string_view ligne) {
    std::string_view texte = caracteres(ligne, 13, ligne.size());
    texte = sans_blancs(texte.substr(0, texte.find('<')));
    std::string_view reste = texte;
    const std::optional<double> valeur = lire_decimal(reste);
    if (!valeur || !reste.empty()) {
        return std::nullopt;
    }
    return nombre_lu{texte, *valeur};
}

namespace {

// Digits of one scale, as whole numbers, most significant first and without leading
// zeros: a + b and |a - b|.
std::string somme(const std::string& a, const std::string& b) {
    std::string r;
    int retenue = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || retenue != 0; ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        const int s = x + y + retenue;
        r.insert(r.begin(), static_cast<char>('0' + s % 10));
        retenue = s / 10;
    }
    return r;
}

// a >= b as whole numbers.
bool au_moins(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a >= b;
}

std::string sans_zeros(std::string t) {
    t.erase(0, std::min(t.find_first_not_of('0'), t.size()));
    return t;
}

std::string difference(const std::string& a, const std::string& b) {
    const bool ordre = au_moins(a, b);
    const std::string &g = ordre ? a : b, &p = ordre ? b : a;
    std::string r;
    int emprunt = 0;
    for (std::size_t i = 0; i < g.size(); ++i) {
        int x = g[g.size() - 1 - i] - '0' - emprunt;
        const int y = i < p.size() ? p[p.size() - 1 - i] - '0' : 0;
        emprunt = x < y ? 1 : 0;
        x += emprunt * 10;
        r.insert(r.begin(), static_cast<char>('0' + x - y));
    }
    return sans_zeros(r);
}

} // namespace

bool a_5e7_pres(const texte_decimal& a, const texte_decimal& b) {
    const std::size_t echelle = std::max({a.decimales.size(), b.decimales.size(), std::size_t{7}});
    const auto chiffres = [echelle](const texte_decimal& d) {
        std::string t(d.entiers);
        t.append(d.decimales);
        t.append(echelle - d.decimales.size(), '0');
        return sans_zeros(t);
    };
    const std::string x = chiffres(a), y = chiffres(b);
    // Zero has no sign.
    const bool memes_signes = a.negatif == b.negatif || x.empty() || y.empty();
    const std::string ecart = memes_signes ? difference(x, y) : somme(x, y);
    std::string seuil(echelle - 6, '0'); // 5e-7 at this scale
    seuil.front() = '5';
    return au_moins(seuil, ecart);
}

} // namespace conversion
