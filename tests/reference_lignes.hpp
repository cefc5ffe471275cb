#pragma once

// The reading rules done the plainest way, one byte at a time, as the reference
// the reader's line cutting is checked against (tests and fuzz target alike).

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

} // namespace reference
