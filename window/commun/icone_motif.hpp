#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace fenetre {

// The program icon: 16 x 16 pixels, four greys, no transparency. The window, the
// Windows resource and the desktop's icon theme are all drawn from this table.
inline constexpr std::array<std::string_view, 16> motif_icone{
    "KKKKKKKDDKKKKKKK", "KKKKKKDLLDKKKKKK", "KKKDKDLWWLDKDKKK", "KKDLDDLWWLDDLDKK",
    "KDLWLDDLLDDLWLDK", "DLWWWLDDDDLWWWLD", "KDLWLDDLLDDLWLDK", "KKDLDDLWWLDDLDKK",
    "KKKDKDLWWLDKDKKK", "KKKKDLWWWWLDKKKK", "KKKDLWWWWWWLDKKK", "KKKDLWWWWWWLDKKK",
    "KKDLWWWWWWWWLDKK", "KDLLLLLWWLLLLLDK", "KKDDDDDLLDDDDDKK", "KKKKKKKDDKKKKKKK",
};

// The grey level of a letter of the table: K black, D dark, L light, W white.
constexpr std::uint8_t gris_icone(char lettre) {
    switch (lettre) {
    case 'K':
        return 0;
    case 'D':
        return 64;
    case 'L':
        return 192;
    default:
        return 255;
    }
}

} // namespace fenetre
