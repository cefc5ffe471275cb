#include "icone_ico.hpp"

#include "icone_motif.hpp"

namespace fenetre {

namespace {

void mot(std::string& o, unsigned v, int octets) {
    for (int i = 0; i < octets; ++i) {
        o.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

} // namespace

std::string octets_ico() {
    constexpr unsigned cote = 16;
    constexpr unsigned taille_couleurs = cote * cote * 3; // 48-byte rows need no padding.
    constexpr unsigned taille_masque = cote * 4;          // 1 bit a pixel, rows of 32 bits.
    constexpr unsigned taille_image = 40 + taille_couleurs + taille_masque;
    std::string o;
    mot(o, 0, 2); // reserved
    mot(o, 1, 2); // icon
    mot(o, 1, 2); // one image
    o.push_back(static_cast<char>(cote));
    o.push_back(static_cast<char>(cote));
    mot(o, 0, 2); // no palette
    mot(o, 1, 2); // planes
    mot(o, 24, 2);
    mot(o, taille_image, 4);
    mot(o, 6 + 16, 4);
    // BITMAPINFOHEADER: the height counts the colours and the mask.
    mot(o, 40, 4);
    mot(o, cote, 4);
    mot(o, cote * 2, 4);
    mot(o, 1, 2);
    mot(o, 24, 2);
    mot(o, 0, 4);
    mot(o, taille_couleurs + taille_masque, 4);
    for (int i = 0; i < 4; ++i) {
        mot(o, 0, 4);
    }
    for (int y = cote - 1; y >= 0; --y) { // bottom-up, blue green red
        for (char lettre : motif_icone[static_cast<std::size_t>(y)]) {
            o.append(3, static_cast<char>(gris_icone(lettre)));
        }
    }
    o.append(taille_masque, '\0'); // every pixel opaque
    return o;
}

} // namespace fenetre
