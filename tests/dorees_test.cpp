/*
 * Golden tests: each named route in the data folder is converted into a temporary folder, and the
 * result must match the PCX5 file stored beside it byte for byte. The test also checks that the
 * conversion reported no error and left the route's bytes unchanged.
 */
#include "outils.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Each route under data/ beside the PCX5 file it must give, byte for byte.
class Doree : public testing::TestWithParam<std::string> {};

TEST_P(Doree, SortieIdentique) {
    // RDN2PCX5_DONNEES is a macro the build must define as the data folder's path.
    const fs::path donnees = RDN2PCX5_DONNEES;
    const fs::path route = donnees / (GetParam() + ".rdn");
    const std::string avant = outils::lire_octets(route);
    outils::dossier_temporaire dossier;
    const auto issue = outils::convertir_fichiers(route, dossier / "sortie.txt");
    EXPECT_EQ(issue.erreur, "");
    EXPECT_EQ(outils::lire_octets(dossier / "sortie.txt"),
              outils::lire_octets(donnees / (GetParam() + ".txt")));
    EXPECT_EQ(outils::lire_octets(route), avant);
}

// Each name needs both a .rdn and a .txt file under the data folder.
INSTANTIATE_TEST_SUITE_P(Fichiers, Doree, testing::Values("boucle", "bordures", "vide"));

} // namespace
