#pragma once

// The reading and writing rules done the plainest way, one byte at a time, as the
// reference the converter is checked against (tests and fuzz target alike).

#include <cstddef>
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

} // namespace reference
