// Build tool: writes the program icon as PNGs enlarged by whole factors, for the
// desktop's icon theme.
#include "icone.hpp"

#include <QCoreApplication>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage : generer_png DOSSIER\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    const std::string dossier = argv[1];
    bool reussi = true;
    for (int facteur : {1, 2, 3, 8, 16}) {
        const std::string nom = dossier + "/rdn2pcx5-" + std::to_string(16 * facteur) + ".png";
        reussi = fenetre::image_icone(facteur).save(QString::fromStdString(nom), "PNG") && reussi;
    }
    return reussi ? 0 : 1;
}
