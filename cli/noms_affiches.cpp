#include "noms_affiches.hpp"

#include <cstdint>

namespace cli {

namespace {

// The length of the UTF-8 character at s[i] when it is one that prints, else 0.
std::size_t caractere_imprimable(std::string_view s, std::size_t i) {
    const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = octet(i);
    if (c < 0x80) {
        return c >= 0x20 && c != 0x7f ? 1 : 0;
    }
    const std::size_t n = c >= 0xc2 && c <= 0xdf   ? 2
                          : c >= 0xe0 && c <= 0xef ? 3
                          : c >= 0xf0 && c <= 0xf4 ? 4
                                                   : 0;
    if (n == 0 || i + n > s.size()) {
        return 0;
    }
    std::uint32_t point = c & (0x7f >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((octet(i + k) & 0xc0) != 0x80) {
            return 0;
        }
        point = (point << 6) | (octet(i + k) & 0x3f);
    }
    const std::uint32_t plus_petit[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool controle = point >= 0x80 && point < 0xa0;
    const bool substitut = point >= 0xd800 && point < 0xe000;
    return point < plus_petit[n] || point > 0x10ffff || controle || substitut ? 0 : n;
}

// Each byte that does not print as \n, \t, \r or \ooo; `entre_apostrophes` also
// escapes what $'...' gives a meaning to.
std::string echappe(std::string_view nom, bool entre_apostrophes, bool& echappements) {
    std::string texte;
    echappements = false;
    for (std::size_t i = 0; i < nom.size();) {
        if (const std::size_t n = caractere_imprimable(nom, i); n != 0) {
            if (entre_apostrophes && (nom[i] == '\'' || nom[i] == '\\')) {
                texte += '\\';
            }
            texte.append(nom.substr(i, n));
            i += n;
            continue;
        }
        echappements = true;
        const auto c = static_cast<unsigned char>(nom[i++]);
        switch (c) {
        case '\n':
            texte += "\\n";
            break;
        case '\t':
            texte += "\\t";
            break;
        case '\r':
            texte += "\\r";
            break;
        default:
            texte += '\\';
            texte += static_cast<char>('0' + (c >> 6));
            texte += static_cast<char>('0' + ((c >> 3) & 7));
            texte += static_cast<char>('0' + (c & 7));
        }
    }
    return texte;
}

#ifdef _WIN32
constexpr std::string_view a_citer = " &|<>^();,=!%\"'`";
#else
constexpr std::string_view a_citer = " \"'\\$`!*?[]{}()<>|&;#~=%";
#endif

} // namespace

std::string nom_affiche(std::string_view nom) {
    bool echappements = false;
    const std::string sur = echappe(nom, false, echappements);
    if (echappements) {
        return "$'" + echappe(nom, true, echappements) + "'";
    }
    if (!nom.empty() && nom.find_first_of(a_citer) == std::string_view::npos) {
        return sur;
    }
#ifdef _WIN32
    return '"' + sur + '"';
#else
    std::string cite = "'";
    for (const char c : sur) {
        cite += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return cite + "'";
#endif
}

std::string nom_cite(std::string_view nom) {
    bool echappements = false;
    return echappe(nom, false, echappements);
}

} // namespace cli
