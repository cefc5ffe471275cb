// Build tool: writes the program icon as a 24-bit .ico for the Windows resource
// and as PNGs enlarged by whole factors for the desktop's icon theme.
#include "icone.hpp"
#include "icone_motif.hpp"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void mot(std::vector<char>& o, unsigned v, int octets) {
    for (int i = 0; i < octets; ++i) {
        o.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

bool ecrire_ico(const std::string& chemin) {
    constexpr unsigned cote = 16;
    constexpr unsigned taille_couleurs = cote * cote * 3; // 48-byte rows need no padding.
    constexpr unsigned taille_masque = cote * 4;          // 1 bit a pixel, rows of 32 bits.
    constexpr unsigned taille_image = 40 + taille_couleurs + taille_masque;
    std::vector<char> o;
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
    mot(o, 0, 4);
    mot(o, 0, 4);
    mot(o, 0, 4);
    mot(o, 0, 4);
    for (int y = cote - 1; y >= 0; --y) { // bottom-up, blue green red
        for (char lettre : fenetre::motif_icone[static_cast<std::size_t>(y)]) {
            const auto g = static_cast<char>(fenetre::gris_icone(lettre));
            o.insert(o.end(), {g, g, g});
        }
    }
    o.insert(o.end(), taille_masque, '\0'); // every pixel opaque
    std::ofstream f(chemin, std::ios::binary);
    f.write(o.data(), static_cast<std::streamsize>(o.size()));
    return static_cast<bool>(f.flush());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage : generer_icone DOSSIER\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    const std::string dossier = argv[1];
    bool reussi = ecrire_ico(dossier + "/rdn2pcx5.ico");
    for (int facteur : {1, 2, 3, 8, 16}) {
        const std::string nom = dossier + "/rdn2pcx5-" + std::to_string(16 * facteur) + ".png";
        reussi = fenetre::image_icone(facteur).save(QString::fromStdString(nom), "PNG") && reussi;
    }
    return reussi ? 0 : 1;
}
