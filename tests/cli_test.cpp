#include "outils.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using outils::lancer;
using outils::lire_octets;

const fs::path donnees = RDN2PCX5_DONNEES;
const std::string cli = RDN2PCX5_CLI;
const std::string usage = "usage : rdn2pcx5-cli FICHIER_RDN FICHIER_TXT\n"
                          "        rdn2pcx5-cli -d DOSSIER FICHIER_RDN...\n";

class Cli : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dossier / "dossier à moi");
        fs::copy_file(donnees / "boucle.rdn", route);
    }
    void TearDown() override { EXPECT_EQ(lire_octets(route), lire_octets(donnees / "boucle.rdn")); }

    outils::dossier_temporaire dossier;
    const fs::path route = dossier / "dossier à moi" / "Randonnée été.rdn";
    const std::string attendu = lire_octets(donnees / "boucle.txt");
};

TEST_F(Cli, ErreursDUsage) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {"a.rdn"},
                                                      {"a.rdn", "b.txt", "c"},
                                                      {"-x", "a", "b"},
                                                      {"-d"},
                                                      {"-d", "dossier"},
                                                      {"-d", "x", "-d", "y", "a.rdn"},
                                                      {"-d", "x", "-"}}) {
        std::vector<std::string> ligne{cli};
        ligne.insert(ligne.end(), arguments.begin(), arguments.end());
        const auto r = lancer(ligne);
        EXPECT_EQ(r.code, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(r.sortie, "");
        EXPECT_TRUE(r.erreurs.ends_with(usage)) << r.erreurs;
    }
}

TEST_F(Cli, AideEtVersion) {
    const auto aide = lancer({cli, "--help"});
    EXPECT_EQ(aide.code, 0);
    EXPECT_TRUE(aide.sortie.starts_with(usage));
    EXPECT_EQ(aide.erreurs, "");
    const auto version = lancer({cli, "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.sortie, "rdn2pcx5-cli " RDN2PCX5_VERSION "\n");
}

TEST_F(Cli, ConvertitDeuxChemins) {
    const fs::path sortie = dossier / "dossier à moi" / "sortie sans extension";
    const auto r = lancer({cli, route.string(), sortie.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, "Conversion terminée\n");
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(lire_octets(sortie), attendu);
}

TEST_F(Cli, EchecsDeFichier) {
    struct cas {
        fs::path route, sortie;
        std::string message;
    };
    for (const cas& c :
         {cas{dossier / "absente.rdn", dossier / "s.txt", "Fichier introuvable.\n"},
          cas{route, dossier / "absent" / "s.txt", "Nom de fichier incorrect.\n"},
          cas{route, route, "Erreur E/S 16.\n"}, cas{route, "/dev/full", "Erreur E/S 28.\n"}}) {
        const auto r = lancer({cli, c.route.string(), c.sortie.string()});
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_EQ(r.erreurs, c.message);
    }
    EXPECT_FALSE(fs::exists(dossier / "s.txt"));
}

TEST_F(Cli, FluxStandards) {
    const fs::path sortie = dossier / "sortie.txt";
    {
        // The status moves to the error stream so the output stays clean.
        const auto r = lancer({cli, "-", "-"}, route);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.sortie, attendu);
        EXPECT_EQ(r.erreurs, "Conversion terminée\n");
    }
    {
        const auto r = lancer({cli, "-", sortie.string()}, route);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.sortie, "Conversion terminée\n");
        EXPECT_EQ(lire_octets(sortie), attendu);
    }
}

TEST_F(Cli, Dossier) {
    const fs::path cible = dossier / "sorties é";
    fs::create_directory(cible);
    const auto r = lancer({cli, "-d", cible.string(), route.string(),
                           (dossier / "absente.rdn").string(), (donnees / "vide.rdn").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lire_octets(cible / "Randonnée été.txt"), attendu);
    EXPECT_EQ(lire_octets(cible / "vide.txt"), lire_octets(donnees / "vide.txt"));
    EXPECT_EQ(r.sortie, route.string() + " -> " + (cible / "Randonnée été.txt").string() +
                            " : Conversion terminée\n" + (donnees / "vide.rdn").string() + " -> " +
                            (cible / "vide.txt").string() + " : Conversion terminée\n");
    EXPECT_EQ(r.erreurs, (dossier / "absente.rdn").string() + " : Fichier introuvable.\n");
}

TEST_F(Cli, DossierRefuseAvantDEcrire) {
    const fs::path autre = dossier / "Randonnée été.rdn";
    fs::copy_file(route, autre);
    // Two routes, one output name.
    auto r = lancer({cli, "-d", dossier.chemin().string(), route.string(), autre.string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(fs::exists(dossier / "Randonnée été.txt"));

    // An output that is a route still to be read.
    const fs::path route_txt = dossier / "dossier à moi" / "Randonnée été.txt";
    fs::copy_file(route, route_txt);
    r = lancer({cli, "-d", route_txt.parent_path().string(), route.string(), route_txt.string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(lire_octets(route_txt), lire_octets(route));
}

} // namespace
