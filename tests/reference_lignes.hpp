#pragma once

// The reading and writing rules done the plainest way, one byte at a time, as the
// reference the converter is checked against (tests and fuzz target alike).

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace reference {

inline std::vector<std::string> lignes_simples(const std::string& b) {
    std::vector<std::string> lignes;
    std::size_t i = 0;
    const std::size_t n = b.size();
    for (;;) {
        std::string ligne;
        if (i < n && b[i] == '\x1a') {
            lignes.push_back(ligne);
            return lignes;
        }
        bool fin_du_texte = false;
        while (i < n) {
            const char c = b[i++];
            if (c == '\n') {
                break;
            }
            if (c == '\r') {
                continue;
            }
            if (c == '\x1a') {
                while (i < n && b[i] != '\n' && b[i] != '\x1a') {
                    ++i;
                }
                fin_du_texte = i == n || b[i] == '\x1a';
                ++i;
                break;
            }
            ligne += c;
        }
        lignes.push_back(ligne);
        if (fin_du_texte || i >= n || b[i] == '\x1a') {
            return lignes;
        }
    }
}

// `nombre` characters of s from character `premier`, counted from 1.
inline std::string morceau(const std::string& s, std::size_t premier, std::size_t nombre) {
    return premier - 1 < s.size() ? s.substr(premier - 1, nombre) : std::string();
}

// The whole PCX5 file of a route: its header, then one track line per POSITION
// line of the plain reading, with the altitude of the last ALTITUDE line after it.
inline std::string pcx5(const std::string& route) {
    std::vector<std::string> positions, altitudes;
    for (const std::string& l : lignes_simples(route)) {
        const std::string etiquette = morceau(l, 4, 8);
        if (etiquette == "POSITION") {
            positions.push_back(l);
            altitudes.emplace_back();
        } else if (etiquette == "ALTITUDE" && !positions.empty()) {
            altitudes.back() = morceau(l, 13, 8);
        }
    }
    std::string octets =
        "\r\nH  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n\r\n"
        "H  R DATUM                IDX DA             DF             DX             DY     "
        "        DZ\r\n"
        "M  G WGS 84               121 +0.000000e+000 +0.000000e+000 +0.000000e+000 "
        "+0.000000e+000 +0.000000e+000\r\n\r\n"
        "H  COORDINATE SYSTEM\r\nU  LAT LON DEG\r\n\r\n"
        "H  LATITUDE    LONGITUDE   DATE      TIME     ALT      ;track\r\n";
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const std::string& p = positions[k];
        const bool ouest = morceau(p, 23, 1) == "-";
        octets += "T  N" + morceau(p, 13, 9) + "0 " + (ouest ? "W" : "E") + "00" +
                  morceau(p, ouest ? 24 : 23, 8) + " 01-JAN-00 00:00:00 " + altitudes[k] + "\r\n";
    }
    return octets;
}

// A decimal number that is the whole text ("-12.5", "+15"), as a PCX5 reader and the
// route's own text mean it; none for anything else.
inline std::optional<double> nombre_entier(const std::string& t, bool plus = true) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || (plus && t[i] == '+'))) {
        ++i;
    }
    bool chiffres = false, point = false;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9') {
            chiffres = true;
        } else if (t[k] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    return chiffres ? std::optional(std::strtod(t.c_str(), nullptr)) : std::nullopt;
}

// The decimals a number's text carries.
inline int decimales(const std::string& t) {
    const std::size_t p = t.find('.');
    return p == std::string::npos ? 0 : static_cast<int>(t.size() - p - 1);
}

// The points (numbered from 1) whose coordinates or altitude a PCX5 reader gets wrong
// from the track lines above, by that reader's own rule: each line split at runs of
// blanks; word 2 the latitude and word 3 the longitude, their hemisphere from their
// letter and a minus sign after it passed over, the rest read whole; word 6 the
// altitude, 0 unless wholly a number; fewer than six words, the whole file refused.
// Against the route's own numbers: its POSITION text after character 12 up to its
// tag, two numbers and a comma; its ALTITUDE text between the tags, blanks aside.
// Only what is wrong beyond doubt is said (past 6e-7, or below the column's own
// precision), and points with a line the converter keeps in part are left aside.
inline std::vector<std::size_t> points_mal_lus(const std::string& route) {
    struct point {
        std::string position, altitude; // whole lines; no ALTITUDE line when empty
    };
    std::vector<point> points;
    for (const std::string& l : lignes_simples(route)) {
        const std::string etiquette = morceau(l, 4, 8);
        if (etiquette == "POSITION") {
            points.push_back({l, {}});
        } else if (etiquette == "ALTITUDE" && !points.empty()) {
            points.back().altitude = l;
        }
    }
    const auto mots = [](const std::string& l) {
        std::vector<std::string> m;
        std::string mot;
        for (const char c : l + ' ') {
            if (c == ' ' || c == '\t') {
                if (!mot.empty()) {
                    m.push_back(mot);
                }
                mot.clear();
            } else {
                mot += c;
            }
        }
        return m;
    };
    // A reader's coordinate word: its letter, then the number whole.
    const auto coordonnee = [](const std::string& mot, char plus, char moins) {
        std::optional<double> v;
        if (!mot.empty() && (mot[0] == plus || mot[0] == moins)) {
            std::string n = mot.substr(1);
            if (!n.empty() && n[0] == '-') {
                n.erase(0, 1);
            }
            const double x = nombre_entier(n, false).value_or(0);
            v = mot[0] == moins ? -x : x;
        }
        return v;
    };
    std::vector<std::size_t> mal_lus;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const point& p = points[k];
        if (p.position.size() >= 256 || p.altitude.size() >= 256) {
            continue;
        }
        const bool ouest = morceau(p.position, 23, 1) == "-";
        const std::string ligne = "T  N" + morceau(p.position, 13, 9) + "0 " + (ouest ? "W" : "E") +
                                  "00" + morceau(p.position, ouest ? 24 : 23, 8) +
                                  " 01-JAN-00 00:00:00 " + morceau(p.altitude, 13, 8);
        const std::vector<std::string> m = mots(ligne);
        bool faux = m.size() < 6;
        if (!faux) {
            std::string texte = morceau(p.position, 13, std::string::npos);
            texte = texte.substr(0, texte.find('<'));
            const std::size_t virgule = texte.find(',');
            const auto lat = nombre_entier(texte.substr(0, virgule), false);
            const auto lon = virgule == std::string::npos
                                 ? std::nullopt
                                 : nombre_entier(texte.substr(virgule + 1), false);
            const auto lue_lat = coordonnee(m[1], 'N', 'S'), lue_lon = coordonnee(m[2], 'E', 'W');
            faux = !lat || !lon || !lue_lat || !lue_lon || std::fabs(*lat - *lue_lat) > 6e-7 ||
                   std::fabs(*lon - *lue_lon) > 6e-7;
            std::string a = morceau(p.altitude, 13, std::string::npos);
            a = a.substr(0, a.find('<'));
            a.erase(0, a.find_first_not_of(" \t") == std::string::npos
                           ? a.size()
                           : a.find_first_not_of(" \t"));
            a.erase(a.find_last_not_of(" \t") + 1);
            const auto route_alt = nombre_entier(a);
            const double lue = nombre_entier(m[5]).value_or(0);
            // The column cuts the number: what is read lies between it and zero,
            // within its last decimal.
            const double ecart = std::fabs(route_alt.value_or(0)) - std::fabs(lue);
            faux = faux || !route_alt ||
                   (std::signbit(*route_alt) != std::signbit(lue) && lue != 0 && *route_alt != 0) ||
                   ecart < -1e-9 || ecart >= std::pow(10.0, -decimales(m[5])) * (1 + 1e-9);
        }
        if (faux) {
            mal_lus.push_back(k + 1);
        }
    }
    return mal_lus;
}

} // namespace reference
