#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace conversion {

// Characters `premier` to `dernier` of a text, counted from 1: as many of them as
// the text has, possibly none.
constexpr std::string_view caracteres(std::string_view texte, std::size_t premier,
                                      std::size_t dernier) {
    if (premier > texte.size() || dernier < premier) {
        return {};
    }
    return texte.substr(premier - 1, dernier - premier + 1);
}

// The UTF-8 character at s[i]: its length, with its code point in `point`; 0 for a
// byte that does not begin a well-formed one (cut short, overlong, a surrogate, past
// U+10FFFF).
constexpr std::size_t caractere_utf8(std::string_view s, std::size_t i,
                                     std::uint32_t& point) noexcept {
    const auto octet = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = octet(i);
    if (c < 0x80) {
        point = c;
        return 1;
    }
    const std::size_t n = c >= 0xc2 && c <= 0xdf   ? 2
                          : c >= 0xe0 && c <= 0xef ? 3
                          : c >= 0xf0 && c <= 0xf4 ? 4
                                                   : 0;
    if (n == 0 || i + n > s.size()) {
        return 0;
    }
    point = c & (0x7f >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((octet(i + k) & 0xc0) != 0x80) {
            return 0;
        }
        point = (point << 6) | (octet(i + k) & 0x3f);
    }
    constexpr std::uint32_t plus_petit[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool substitut = point >= 0xd800 && point < 0xe000;
    return point < plus_petit[n] || point > 0x10ffff || substitut ? 0 : n;
}

// Code point `point` (up to U+10FFFF, no surrogate) appended to `texte` as UTF-8.
inline void ajouter_utf8(std::string& texte, std::uint32_t point) {
    if (point < 0x80) {
        texte += static_cast<char>(point);
    } else if (point < 0x800) {
        texte += static_cast<char>(0xc0 | (point >> 6));
        texte += static_cast<char>(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
        texte += static_cast<char>(0xe0 | (point >> 12));
        texte += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        texte += static_cast<char>(0x80 | (point & 0x3f));
    } else {
        texte += static_cast<char>(0xf0 | (point >> 18));
        texte += static_cast<char>(0x80 | ((point >> 12) & 0x3f));
        texte += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        texte += static_cast<char>(0x80 | (point & 0x3f));
    }
}

} // namespace conversion
