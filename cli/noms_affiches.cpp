#include "noms_affiches.hpp"

#include "conversion/caracteres.hpp"

#include <cstdint>

namespace cli {

namespace {

// The length of the UTF-8 character at s[i] when it is one that prints, else 0.
std::size_t caractere_imprimable(std::string_view s, std::size_t i) {
    std::uint32_t point = 0;
    const std::size_t n = conversion::caractere_utf8(s, i, point);
    const bool controle = point < 0x20 || (point >= 0x7f && point < 0xa0);
    return controle ? 0 : n;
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

// A name with a control character in the $'…' form, whose escapes read only one way:
// "a\nb" with a line end and the same with a backslash are then told apart.
std::string nom_cite(std::string_view nom) {
    bool echappements = false;
    const std::string sur = echappe(nom, false, echappements);
    return echappements ? "$'" + echappe(nom, true, echappements) + "'" : sur;
}

} // namespace cli
