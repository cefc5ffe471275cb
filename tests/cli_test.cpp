#include "outils.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using outils::lancer;
using outils::lire_octets;
using outils::utf8;

const fs::path donnees = RDN2PCX5_DONNEES;
const std::string cli = RDN2PCX5_CLI;
const std::string usage =
    "usage : rdn2pcx5-cli [--gpx] FICHIER_RDN FICHIER_TXT\n"
    "        rdn2pcx5-cli [--gpx] [--tableau FICHIER] -d DOSSIER FICHIER_RDN...\n"
    "        rdn2pcx5-cli --verifier [--tableau FICHIER] FICHIER_RDN...\n";

#ifdef _WIN32
const fs::path peripherique_nul = "NUL";
#else
const fs::path peripherique_nul = "/dev/null";
#endif
// The program's own refusal, said in its words without any system number, whether
// the program or the system (Windows' sharing) refused it.
const std::string route_en_sortie = "est le fichier de parcours lui-même : rien n'est écrit.\n";

// The start of a message of the CLI's: its name, then the file concerned.
const std::string programme = "rdn2pcx5-cli : ";
// The words after an I/O error of the medium or the network.
const std::string mots_eio = " (erreur du support ou du réseau, le fichier peut être incomplet).\n";
std::string cite(const fs::path& p) {
    return programme + "« " + utf8(p) + " » : ";
}

// A name as the CLI prints it in its reports: quoted when it holds a space.
std::string affiche(const std::string& nom) {
    if (nom.find(' ') == std::string::npos) {
        return nom;
    }
#ifdef _WIN32
    return '"' + nom + '"';
#else
    return "'" + nom + "'";
#endif
}
std::string affiche(const fs::path& p) {
    return affiche(utf8(p));
}

// What a conversion of the golden loop says: its last point has no altitude line.
std::string sans_altitude(const fs::path& route) {
    return cite(route) +
           "attention : un lecteur PCX5 refusera tout le fichier (1 point sans altitude) ; "
           "1 inexact, 0 ignoré, 1 sans altitude sur 4 points (rdn2pcx5-cli "
           "--verifier " +
           affiche(route) + ")\n";
}
const std::string boucle_sur_l_entree =
    programme + "entrée standard : attention : un lecteur PCX5 refusera tout le fichier (1 point "
                "sans altitude) ; 1 inexact, 0 ignoré, 1 sans altitude sur 4 points\n";

class Cli : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dossier / u8"dossier à moi");
        fs::copy_file(donnees / "boucle.rdn", route);
    }
    // Whatever a test did, the route file keeps its bytes.
    void TearDown() override { EXPECT_EQ(lire_octets(route), lire_octets(donnees / "boucle.rdn")); }

    // un/Tour.rdn and deux/tour.rdn, two routes whose names differ only by case,
    // and an empty folder sorties/ for their outputs.
    void deux_tours() {
        for (const char* sous : {"un", "deux", "sorties"}) {
            fs::create_directory(dossier / sous);
        }
        fs::copy_file(donnees / "boucle.rdn", dossier / "un" / "Tour.rdn");
        fs::copy_file(donnees / "vide.rdn", dossier / "deux" / "tour.rdn");
    }

    outils::dossier_temporaire dossier;
    const fs::path route = dossier / u8"dossier à moi" / u8"Randonnée été.rdn";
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
                                                      {"-d", "x", "-"},
                                                      {"--verifier"},
                                                      {"--verifier", "-d", "x", "a.rdn"},
                                                      {"--verifier", "--gpx", "a.rdn"},
                                                      {"--gpx", "--gpx", "a.rdn", "b.gpx"},
                                                      {"-d", "", "a.rdn"}}) {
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
    EXPECT_NE(aide.sortie.find("--verifier"), std::string::npos);
#ifdef _WIN32
    EXPECT_NE(aide.sortie.find("DOSSIER\\NOM.txt"), std::string::npos);
#else
    EXPECT_NE(aide.sortie.find("DOSSIER/NOM.txt"), std::string::npos);
#endif
    // An 80-column console wraps no line: at most 79 characters each.
    std::size_t debut = 0;
    for (std::size_t fin; (fin = aide.sortie.find('\n', debut)) != std::string::npos;
         debut = fin + 1) {
        const std::string ligne = aide.sortie.substr(debut, fin - debut);
        const auto caracteres = std::count_if(ligne.begin(), ligne.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
        });
        EXPECT_LE(caracteres, 79) << ligne;
    }
    EXPECT_EQ(aide.erreurs, "");
    const auto version = lancer({cli, "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.sortie, "rdn2pcx5-cli " RDN2PCX5_VERSION "\n");
}

TEST_F(Cli, ConvertitDeuxChemins) {
    const fs::path sortie = dossier / u8"dossier à moi" / "sortie sans extension";
    const auto r = lancer({cli, utf8(route), utf8(sortie)});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, "Conversion terminée\n");
    EXPECT_EQ(r.erreurs, sans_altitude(route));
    EXPECT_EQ(lire_octets(sortie), attendu);
}

// A failed run never says "Conversion terminée": its status waits for the end.
// The message names the file concerned.
TEST_F(Cli, EchecsDeFichier) {
    struct cas {
        fs::path route, sortie;
        std::string message;
    };
    const fs::path absente = dossier / "absente.rdn", sans_dossier = dossier / "absent" / "s.txt";
#ifndef _WIN32
    fs::create_symlink("boucle.txt", dossier / "boucle.txt");
#endif
    for (const cas& c : {
             cas{absente, dossier / "s.txt", cite(absente) + "Fichier introuvable.\n"},
             cas{route, sans_dossier, cite(sans_dossier) + "Nom de fichier incorrect.\n"},
             cas{route, route, cite(route) + route_en_sortie},
#ifndef _WIN32
             cas{route, "/dev/full", programme + "« /dev/full » : Erreur E/S 28 (disque plein).\n"},
             cas{route, "", programme + "«  » : Nom de fichier incorrect.\n"},
             cas{route, dossier / "boucle.txt",
                 cite(dossier / "boucle.txt") +
                     "Erreur E/S 40 (trop de liens symboliques, peut-être une boucle).\n"},
             cas{route, dossier / (std::string(300, 'n') + ".txt"),
                 cite(dossier / (std::string(300, 'n') + ".txt")) +
                     "Erreur E/S 36 (nom trop long).\n"},
#endif
         }) {
        const auto r = lancer({cli, utf8(c.route), utf8(c.sortie)});
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_EQ(r.sortie, "") << c.message;
        EXPECT_EQ(r.erreurs, c.message);
    }
    EXPECT_FALSE(fs::exists(dossier / "s.txt"));
}

// GPX instead of PCX5, through the same run and the same file rules.
TEST_F(Cli, Gpx) {
    const std::string doree = lire_octets(donnees / "boucle.gpx");
    auto avec_nom = [&doree](const std::string& nom) {
        std::string g = doree;
        const std::size_t debut = g.find("<name>") + 6;
        return g.replace(debut, g.find("</name>") - debut, nom);
    };
    const fs::path sortie = dossier / "sortie.gpx";
    auto r = lancer({cli, "--gpx", utf8(route), utf8(sortie)});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, "Conversion terminée\n");
    EXPECT_EQ(r.erreurs, ""); // every point exact, none left out
    EXPECT_EQ(lire_octets(sortie), avec_nom("Randonnée été"));

    r = lancer({cli, "--gpx", "-", "-"}, {.entree = route, .sortie_binaire = true});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.erreurs, "Conversion terminée\n");
    std::string sans_nom = doree;
    sans_nom.erase(sans_nom.find("    <name>"),
                   sans_nom.find("    <trkseg>") - sans_nom.find("    <name>"));
    EXPECT_EQ(r.sortie, sans_nom);

    const fs::path cible = dossier / "gpx";
    fs::create_directory(cible);
    r = lancer({cli, "--gpx", "-d", utf8(cible), utf8(route), utf8(donnees / "bordures.rdn")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(lire_octets(cible / u8"Randonnée été.gpx"), avec_nom("Randonnée été"));
    std::string bordures = lire_octets(donnees / "bordures.gpx");
    const std::string nom_dore = "bordures été à pied";
    EXPECT_EQ(lire_octets(cible / "bordures.gpx"),
              bordures.replace(bordures.find(nom_dore), nom_dore.size(), "bordures"));
    // Its altitude that is no number is left out of its point, and said.
    EXPECT_EQ(r.erreurs, cite(donnees / "bordures.rdn") +
                             "attention : 2 points ignorés, 4 dans le fichier GPX ; 1 altitude "
                             "laissée hors du fichier GPX (pas un nombre, ou étiquette ALTITUDE "
                             "hors des colonnes 4 à 11) (rdn2pcx5-cli --verifier " +
                             utf8(donnees / "bordures.rdn") + ")\n");

    // The route is never the output; an output keeps its bytes when the route fails.
    r = lancer({cli, "--gpx", utf8(route), utf8(route)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, cite(route) + route_en_sortie);
    outils::ecrire_octets(sortie, "ancienne sortie");
    r = lancer({cli, "--gpx", utf8(dossier / "absente.rdn"), utf8(sortie)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lire_octets(sortie), "ancienne sortie");
}

TEST_F(Cli, FluxStandards) {
    const fs::path sortie = dossier / "sortie.txt";
    {
        // The status moves to the error stream so the output stays clean.
        const auto r = lancer({cli, "-", "-"}, {.entree = route, .sortie_binaire = true});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.sortie, attendu);
        EXPECT_EQ(r.erreurs, "Conversion terminée\n" + boucle_sur_l_entree);
    }
    {
        const auto r = lancer({cli, "-", utf8(sortie)}, route);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.sortie, "Conversion terminée\n");
        EXPECT_EQ(lire_octets(sortie), attendu);
    }
}

// The same-file rule is about files on disk: a device may be input and output at once.
TEST_F(Cli, PeripheriquesEnEntreeEtEnSortie) {
    const std::string vide = lire_octets(donnees / "vide.txt");
    auto r = lancer({cli, utf8(peripherique_nul), utf8(peripherique_nul)});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, "Conversion terminée\n");

    r = lancer({cli, "-", "-"}, {peripherique_nul, peripherique_nul, false, {}});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.erreurs, "Conversion terminée\n" + programme +
                             "entrée standard : attention : aucune ligne POSITION\n");

    r = lancer({cli, "-", "-"}, {.entree = peripherique_nul, .sortie_binaire = true});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, vide);
}

// A shell's ">> route" hands the route itself over as the standard output.
TEST_F(Cli, SortieStandardSurLaRoute) {
    const auto r = lancer({cli, utf8(route), "-"}, {{}, route, true, {}});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, programme + "sortie standard : " + route_en_sortie);
}

TEST_F(Cli, Dossier) {
    const fs::path cible = dossier / u8"sorties é";
    fs::create_directory(cible);
    const auto r = lancer({cli, "-d", utf8(cible), utf8(route), utf8(dossier / "absente.rdn"),
                           utf8(donnees / "vide.rdn")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lire_octets(cible / u8"Randonnée été.txt"), attendu);
    EXPECT_EQ(lire_octets(cible / "vide.txt"), lire_octets(donnees / "vide.txt"));
    EXPECT_EQ(r.sortie, affiche(route) + " -> " + affiche(cible / u8"Randonnée été.txt") +
                            " : Conversion terminée\n" + affiche(donnees / "vide.rdn") + " -> " +
                            affiche(cible / "vide.txt") + " : Conversion terminée\n");
    EXPECT_EQ(r.erreurs, sans_altitude(route) + cite(dossier / "absente.rdn") +
                             "Fichier introuvable.\n" + cite(donnees / "vide.rdn") +
                             "attention : aucune ligne POSITION\n");
}

TEST_F(Cli, DossierRefuseAvantDEcrire) {
    const fs::path autre = dossier / u8"Randonnée été.rdn";
    fs::copy_file(route, autre);
    // Two routes, one output name; one route given twice. The command line is well
    // formed: a failure, not a usage error.
    auto r = lancer({cli, "-d", utf8(dossier.chemin()), utf8(route), utf8(autre)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, cite(dossier / u8"Randonnée été.txt") + "serait la sortie de « " +
                             utf8(route) + " » et de « " + utf8(autre) +
                             " » : rien n'est converti.\n");
    EXPECT_FALSE(fs::exists(dossier / u8"Randonnée été.txt"));
    r = lancer({cli, "-d", utf8(dossier.chemin()), utf8(route), utf8(route)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, cite(route) + "donné deux fois : rien n'est converti.\n");
    EXPECT_FALSE(fs::exists(dossier / u8"Randonnée été.txt"));

    // An output that is a route still to be read.
    const fs::path route_txt = dossier / u8"dossier à moi" / u8"Randonnée été.txt";
    fs::copy_file(route, route_txt);
    r = lancer({cli, "-d", utf8(route_txt.parent_path()), utf8(route), utf8(route_txt)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, cite(route_txt) + "remplacerait le fichier à lire « " + utf8(route_txt) +
                             " » : rien n'est converti.\n");
    EXPECT_EQ(lire_octets(route_txt), lire_octets(route));
}

// "Tour" and "tour" are one output where the system ignores case.
TEST_F(Cli, DossierNomsQuiNeDifferentQueParLaCasse) {
    deux_tours();
    const auto r = lancer({cli, "-d", utf8(dossier / "sorties"), utf8(dossier / "un" / "Tour.rdn"),
                           utf8(dossier / "deux" / "tour.rdn")});
#ifdef _WIN32
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(fs::is_empty(dossier / "sorties"));
#else
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(lire_octets(dossier / "sorties" / "Tour.txt"), attendu);
    EXPECT_EQ(lire_octets(dossier / "sorties" / "tour.txt"), lire_octets(donnees / "vide.txt"));
#endif
}

// File names are printed escaped and quoted, never raw: a name cannot retitle or
// clear the terminal, nor forge a report line, and can be pasted back.
TEST_F(Cli, NomsAffichesEchappes) {
    struct cas {
        std::string nom_fichier, ouverture, milieu, fermeture;
    };
    std::vector<cas> table{
        {"simple.rdn", "", "simple.rdn", ""},
#ifdef _WIN32
        {"mon parcours.rdn", "\"", "mon parcours.rdn", "\""},
#else
        {"mon parcours.rdn", "'", "mon parcours.rdn", "'"},
        {"l'été.rdn", "'", "l'\\''été.rdn", "'"},
        {"x\033]0;titre\a\033[2Jy.rdn", "$'", "x\\033]0;titre\\007\\033[2Jy.rdn", "'"},
        {"a\nb.rdn : 9 points, tous exacts", "$'", "a\\nb.rdn : 9 points, tous exacts", "'"},
        {"\xff\xfe.rdn", "$'", "\\377\\376.rdn", "'"},
#endif
    };
    const std::string base = utf8(dossier / "");
    for (const cas& c : table) {
        const fs::path fichier = dossier / c.nom_fichier;
        outils::ecrire_octets(fichier, "");
        const auto r = lancer({cli, "--verifier", utf8(fichier)});
        EXPECT_EQ(r.sortie, c.ouverture + base + c.milieu + c.fermeture +
                                " : 0 point, aucune ligne POSITION\n");
        EXPECT_EQ(r.code, 3);
        fs::remove(fichier);
    }
#ifndef _WIN32
    // Between « » too, a name reads one way only: a line end, and a backslash
    // followed by n.
    for (const auto& [nom, cite] :
         {std::pair{std::string("a\nb.rdn"), std::string("$'a\\nb.rdn'")},
          std::pair{std::string("a\\nb.rdn"), std::string("a\\nb.rdn")}}) {
        const auto r = lancer({cli, "--verifier", nom});
        EXPECT_EQ(r.erreurs, programme + "« " + cite + " » : Fichier introuvable.\n");
    }
#endif
}

#ifdef _WIN32
// Redirected, the texts are what cmd's own commands write: the console's code page
// (437 or 850, which agree on these characters) with CR LF, "→" as "->"; with no
// console, UTF-8 with CR LF. A PCX5 file on the standard output keeps its bytes.
TEST_F(Cli, TextesRedirigesCommeCeuxDeCmd) {
    const fs::path guyane = dossier / "guyane.rdn";
    outils::ecrire_octets(guyane, "\t\t<POSITION>5.123456,-52.123456</POSITION>\r\n"
                                  "\t\t<ALTITUDE>0012.000</ALTITUDE>\r\n");
    const unsigned page = ::GetOEMCP();
    ASSERT_TRUE(page == 437 || page == 850) << page;
    struct cas {
        bool console;
        std::string fleche, e_aigu, guillemets;
    };
    for (const cas& c : {cas{true, "->", "\x82", "\xae"}, cas{false, "\u2192", "é", "«"}}) {
        const auto v =
            lancer({cli, "--verifier", utf8(guyane)}, {.octets_bruts = true, .console = c.console});
        EXPECT_EQ(v.code, 3);
        EXPECT_EQ(v.sortie, utf8(guyane) + ":1: point 1 : 5.123456,-52.123456 " + c.fleche +
                                " N5.123456,0 E0052.12345\r\n" + utf8(guyane) +
                                " : 1 point, 1 inexact, 0 ignor" + c.e_aigu + "\r\n")
            << c.console;
        const auto e = lancer({cli, utf8(route), utf8(dossier / "absent" / "s.txt")},
                              {.octets_bruts = true, .console = c.console});
        EXPECT_EQ(e.code, 1);
        EXPECT_TRUE(e.erreurs.starts_with(programme + c.guillemets + " ")) << e.erreurs;
        EXPECT_TRUE(e.erreurs.ends_with(".\r\n")) << e.erreurs;
        const auto p =
            lancer({cli, "-", "-"}, {.entree = route, .octets_bruts = true, .console = c.console});
        EXPECT_EQ(p.sortie, attendu);
        EXPECT_TRUE(p.erreurs.starts_with("Conversion termin" + c.e_aigu + "e\r\n" + programme +
                                          "entr" + c.e_aigu + "e standard : attention : "))
            << p.erreurs;
    }
}
#endif

// A report that cannot be written is an error of its own, said on the error stream.
TEST_F(Cli, RapportImpossibleAEcrire) {
#ifdef _WIN32
    const fs::path plein = "NUL"; // no full device to stand in: the check is Linux's
    GTEST_SKIP() << "pas de périphérique plein sous Windows";
#else
    const fs::path plein = "/dev/full";
#endif
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{cli, "--verifier", utf8(route)},
          std::vector<std::string>{cli, "-d", utf8(dossier.chemin()), utf8(route)}}) {
        const auto r = lancer(arguments, {{}, plein, false, {}});
        EXPECT_EQ(r.code, 1) << arguments[1];
        EXPECT_TRUE(
            r.erreurs.ends_with("rdn2pcx5-cli : sortie standard : Erreur E/S 28 (disque plein).\n"))
            << r.erreurs;
    }
    EXPECT_EQ(lire_octets(dossier / u8"Randonnée été.txt"), attendu);
}

#ifndef _WIN32
// Two names of one file: refused before writing when the file is there, and
// caught before the second write when the first output makes it appear.
TEST_F(Cli, DossierDeuxNomsDUnFichier) {
    deux_tours();
    const fs::path lien = dossier / "sorties" / "tour.txt";
    fs::create_symlink("Tour.txt", lien);
    const std::vector<std::string> ligne{cli, "-d", utf8(dossier / "sorties"),
                                         utf8(dossier / "un" / "Tour.rdn"),
                                         utf8(dossier / "deux" / "tour.rdn")};

    auto r = lancer(ligne);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lire_octets(dossier / "sorties" / "Tour.txt"), attendu);
    EXPECT_NE(r.erreurs.find("est déjà la sortie de"), std::string::npos) << r.erreurs;

    r = lancer(ligne);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lire_octets(dossier / "sorties" / "Tour.txt"), attendu);
}

// Standard streams closed by the shell: no file opened later takes their place, so
// no message lands in an output or a route, and "-" names nothing.
TEST_F(Cli, FluxStandardsFermes) {
    const fs::path cl = dossier / "cl", a = dossier / "a.rdn", b = dossier / "b.rdn";
    fs::create_directory(cl);
    fs::copy_file(route, a);
    fs::copy_file(route, b);
    // A preloaded library may open files of its own at start, on the lowest free
    // descriptor: libfaketime's shared memory takes a closed standard stream's
    // number, and the CLI would write into it. Its streams closed are the CLI's alone.
    const std::string lancer_cli = "unset LD_PRELOAD; exec '" + cli + "' ";
    fs::create_symlink("a.txt", cl / "b.txt");
    auto r =
        lancer({"/bin/sh", "-c",
                lancer_cli + "-d '" + utf8(cl) + "' '" + utf8(a) + "' '" + utf8(b) + "' <&- 2>&-"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lire_octets(cl / "a.txt"), attendu);
    fs::create_symlink(b, cl / "lien.txt");
    r = lancer({"/bin/sh", "-c",
                lancer_cli + "'" + utf8(b) + "' '" + utf8(cl / "lien.txt") + "' <&- 2>&-"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lire_octets(b), lire_octets(route));

    struct cas {
        std::string redirection;
        int code;
        std::string erreurs;
    };
    for (const cas& c : {
             cas{"'" + utf8(route) + "' - >&-", 1,
                 programme + "sortie standard : fermée, rien n'a pu y être écrit.\n"},
             cas{"- '" + utf8(dossier / "s.txt") + "' <&-", 1,
                 programme + "entrée standard : fermée, rien n'a pu y être lu.\n"},
             cas{"--verifier - <&-", 1,
                 programme + "entrée standard : fermée, rien n'a pu y être lu.\n"},
             cas{"'" + utf8(route) + "' '" + utf8(dossier / "s.txt") + "' >&-", 1,
                 sans_altitude(route) + programme +
                     "sortie standard : fermée, rien n'a pu y être écrit.\n"},
             // A message that cannot be said is a failure; a closed error stream is not.
             cas{"'" + utf8(route) + "' '" + utf8(dossier / "s.txt") + "' 2>/dev/full", 1, ""},
             cas{"'" + utf8(route) + "' '" + utf8(dossier / "s.txt") + "' 2>&-", 0, ""},
         }) {
        r = lancer({"/bin/sh", "-c", lancer_cli + c.redirection});
        EXPECT_EQ(r.code, c.code) << c.redirection;
        EXPECT_EQ(r.erreurs, c.erreurs) << c.redirection;
    }
}

// A reader that stops early ends the CLI by SIGPIPE, as the system's commands end;
// with SIGPIPE ignored, it says so and ends with 1.
TEST_F(Cli, LecteurQuiSArrete) {
    const fs::path longue = dossier / "longue.rdn";
    std::string octets;
    for (int k = 0; k < 20000; ++k) {
        octets += "\t\t<POSITION>5.123456,-52.123456</POSITION>\r\n"
                  "\t\t<ALTITUDE>12.000</ALTITUDE>\r\n";
    }
    outils::ecrire_octets(longue, octets);
    const std::string verifier = "'" + cli + "' --verifier '" + utf8(longue) + "'";
    auto r = lancer({"/bin/bash", "-c",
                     "trap - PIPE; " + verifier +
                         " | head -n 1 >/dev/null; "
                         "echo ${PIPESTATUS[0]}"});
    EXPECT_EQ(r.sortie, "141\n");
    r = lancer({"/bin/bash", "-c",
                "trap '' PIPE; " + verifier + " | head -n 1 >/dev/null; echo ${PIPESTATUS[0]}"});
    EXPECT_EQ(r.sortie, "1\n");
    EXPECT_EQ(r.erreurs, "rdn2pcx5-cli : sortie standard : Erreur E/S " + std::to_string(EPIPE) +
                             " (le programme qui lisait la sortie s'est arrêté).\n");
}

// On a terminal, each file's line comes as it is done and before the messages that
// follow it; through a pipe too, the report is flushed before each message.
TEST_F(Cli, RapportEtMessagesDansLOrdre) {
    const fs::path sorties = dossier / "sorties";
    fs::create_directory(sorties);
    const std::string lot = "'" + cli + "' -d '" + utf8(sorties) + "' '" + utf8(route) + "' '" +
                            utf8(dossier / "absente.rdn") + "' '" + utf8(donnees / "vide.rdn") +
                            "' 2>&1";
    const auto r = lancer({"/bin/sh", "-c", "exec " + lot});
    EXPECT_EQ(r.code, 1);
    const std::string attendue =
        affiche(route) + " -> " + affiche(sorties / u8"Randonnée été.txt") +
        " : Conversion terminée\n" + sans_altitude(route) + cite(dossier / "absente.rdn") +
        "Fichier introuvable.\n" + affiche(donnees / "vide.rdn") + " -> " +
        affiche(sorties / "vide.txt") + " : Conversion terminée\n" + cite(donnees / "vide.rdn") +
        "attention : aucune ligne POSITION\n";
    EXPECT_EQ(r.sortie, attendue);
    // script(1) gives the program a terminal of its own.
    if (fs::exists("/usr/bin/script")) {
        const auto t = lancer({"/usr/bin/script", "-qec", lot, "/dev/null"}, fs::path("/dev/null"));
        EXPECT_EQ(t.code, 1);
        std::string vue = t.sortie;
        for (std::size_t i; (i = vue.find('\r')) != std::string::npos;) {
            vue.erase(i, 1);
        }
        EXPECT_EQ(vue, attendue);
    }
}

// Started with system calls that fail: `refus` is "RDN2PCX5_ERREUR_...=number".
outils::lancement avec_appel_refuse(const std::string& refus) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {
        {},
        {},
        false,
        {"LD_PRELOAD=" RDN2PCX5_APPELS_REFUSES, refus,
         // The sanitizers' run-time would otherwise insist on coming first.
         std::string("ASAN_OPTIONS=verify_asan_link_order=0:") + (asan != nullptr ? asan : "")}};
}

// Only a lock that another program holds is a conflict; a file system with no
// locks to give is used without one.
TEST_F(Cli, VerrouSansDemonDeVerrous) {
    struct cas {
        int code_systeme, code;
        std::string erreurs;
    };
    for (const cas& c :
         {cas{ENOLCK, 0, sans_altitude(route)}, cas{EOPNOTSUPP, 0, sans_altitude(route)},
          cas{ENOSYS, 0, sans_altitude(route)},
          cas{EWOULDBLOCK, 1,
              cite(route) + "Erreur E/S " + std::to_string(EWOULDBLOCK) +
                  " (fichier verrouillé par un autre programme).\n"}}) {
        const fs::path sortie = dossier / "sortie.txt";
        const auto r =
            lancer({cli, utf8(route), utf8(sortie)},
                   avec_appel_refuse("RDN2PCX5_ERREUR_VERROU=" + std::to_string(c.code_systeme)));
        EXPECT_EQ(r.code, c.code) << c.code_systeme;
        EXPECT_EQ(r.erreurs, c.erreurs);
        if (c.code == 0) {
            EXPECT_EQ(lire_octets(sortie), attendu);
        }
    }
    // The output's own lock refused, once it was made: nothing written, and the file
    // this run made goes with the refusal; an existing output keeps its bytes.
    const fs::path nouvelle = dossier / "nouvelle.txt", ancienne = dossier / "ancienne.txt";
    outils::ecrire_octets(ancienne, "ancien");
    for (const fs::path& sortie : {nouvelle, ancienne}) {
        const auto r = lancer(
            {cli, utf8(route), utf8(sortie)},
            avec_appel_refuse("RDN2PCX5_ERREUR_VERROU_EXCLUSIF=" + std::to_string(EWOULDBLOCK)));
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.erreurs, cite(sortie) + "Erreur E/S " + std::to_string(EWOULDBLOCK) +
                                 " (fichier verrouillé par un autre programme).\n");
    }
    EXPECT_FALSE(fs::exists(nouvelle));
    EXPECT_EQ(lire_octets(ancienne), "ancien");
}

// The route reached through another device (a FUSE view, a share mounted twice)
// shows another identity: an existing output of its size with its bytes is taken
// as the route; one of the same size with other bytes is converted over.
TEST_F(Cli, RouteParUnAutreVolume) {
    const fs::path ailleurs = "/dev/shm";
    std::error_code e;
    if (!fs::is_directory(ailleurs, e) || ::access(ailleurs.c_str(), W_OK) != 0) {
        GTEST_SKIP() << "pas de /dev/shm où écrire";
    }
    const fs::path copie = fs::path(ailleurs) / ("rdn2pcx5-" + std::to_string(::getpid()) + ".txt");
    struct stat a {
    }, b{};
    ::stat(route.c_str(), &a);
    ::stat(ailleurs.c_str(), &b);
    if (a.st_dev == b.st_dev) {
        GTEST_SKIP() << "/dev/shm est sur le même volume";
    }
    const std::string octets = lire_octets(route);
    outils::ecrire_octets(copie, octets);
    auto r = lancer({cli, utf8(route), utf8(copie)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, cite(copie) + route_en_sortie);
    EXPECT_EQ(lire_octets(copie), octets);

    std::string autres = octets;
    autres.back() = 'x';
    outils::ecrire_octets(copie, autres);
    r = lancer({cli, utf8(route), utf8(copie)});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(lire_octets(copie), attendu);
    fs::remove(copie);
}

// The same through a real FUSE view of the route's folder, where one can be mounted.
TEST_F(Cli, RouteParUneVueFuse) {
    const fs::path vue = dossier / "vue";
    fs::create_directory(vue);
    const std::string monter = "bindfs '" + utf8(route.parent_path()) + "' '" + utf8(vue) + "'";
    if (std::system((monter + " 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "pas de vue FUSE à monter ici (bindfs)";
    }
    const auto r = lancer({cli, utf8(vue / route.filename()), utf8(route)});
    EXPECT_EQ(std::system(("fusermount -u '" + utf8(vue) + "'").c_str()), 0);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, cite(route) + route_en_sortie);
}

// One FIFO as the route and as the output, by its name or a link's: refused before
// it is opened for writing, where the run would wait for ever on itself. Nothing
// waits here on a program that would: a pipe nobody writes ends at the test's limit.
TEST_F(Cli, UnTubeEnRouteEtEnSortie) {
    const fs::path tube = dossier / "t.rdn", lien = dossier / "t.txt";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    fs::create_symlink(tube, lien);
    for (const fs::path& sortie : {tube, lien}) {
        const auto r = lancer({cli, utf8(tube), utf8(sortie)});
        EXPECT_EQ(r.code, 1) << sortie;
        EXPECT_EQ(r.erreurs,
                  cite(sortie) + "est le fichier de parcours lui-même : rien n'est écrit.\n");
    }
}

// While a batch waits on a slow route, another program makes an output a link to
// a route still to be read: the output as opened is that route, and is left whole.
TEST_F(Cli, DossierSortieDevenueUneRoute) {
    const fs::path lent = dossier / "lent.rdn", a = dossier / "a.rdn", b = dossier / "b.rdn";
    const fs::path sorties = dossier / "sorties";
    fs::create_directory(sorties);
    ASSERT_EQ(::mkfifo(lent.c_str(), 0600), 0);
    fs::copy_file(route, a);
    fs::copy_file(route, b);
    std::thread autre_programme([&] {
        // Opening for writing returns once the batch opens the route for reading,
        // however long that takes; a batch that never does ends at the test's limit.
        const int fifo = ::open(lent.c_str(), O_WRONLY);
        if (fifo < 0) {
            ADD_FAILURE() << "le lot n'a jamais ouvert la route lente";
            return;
        }
        fs::create_symlink(b, sorties / "a.txt");
        const std::string octets = lire_octets(route);
        EXPECT_EQ(::write(fifo, octets.data(), octets.size()), static_cast<ssize_t>(octets.size()));
        ::close(fifo);
    });
    const auto r = lancer({cli, "-d", utf8(sorties), utf8(lent), utf8(a), utf8(b)});
    autre_programme.join();
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.erreurs.find(cite(sorties / "a.txt") + "est le fichier à lire « " + utf8(b) +
                             " » : non remplacé.\n"),
              std::string::npos)
        << r.erreurs;
    EXPECT_EQ(lire_octets(b), lire_octets(route));
    EXPECT_EQ(lire_octets(sorties / "lent.txt"), attendu);
    EXPECT_FALSE(fs::exists(sorties / "b.txt") && fs::is_symlink(sorties / "b.txt"));
}

// The CLI started with its standard streams on pipes: `entree` written into its
// input in two halves, a moment apart; its output read a moment after it starts.
struct par_tubes {
    int code = -1;
    std::string sortie, erreurs;
};
par_tubes lancer_par_tubes(const std::vector<std::string>& arguments, const std::string& entree,
                           bool non_bloquants, bool sans_lecteur = false) {
    ::signal(SIGPIPE, SIG_IGN); // a CLI that stops reading early fails the test, not kills it
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        return {};
    }
    // Without a reader from the start: the child's first write finds none.
    if (sans_lecteur) {
        ::close(out[0]);
        out[0] = -1;
    }
    outils::dossier_temporaire captures;
    const fs::path erreurs = captures / "erreurs";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err, 2);
        for (int fd : {in[0], in[1], out[0], out[1], err}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        if (non_bloquants) {
            ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
            ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
        }
        ::signal(SIGPIPE, SIG_IGN);
        outils::devenir(arguments);
    }
    ::close(in[0]);
    ::close(out[1]);
    std::thread ecrivain([&] {
        const std::size_t moitie = entree.size() / 2;
        bool bon = ::write(in[1], entree.data(), moitie) == static_cast<ssize_t>(moitie);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bon = bon && ::write(in[1], entree.data() + moitie, entree.size() - moitie) ==
                         static_cast<ssize_t>(entree.size() - moitie);
        EXPECT_TRUE(bon || sans_lecteur);
        ::close(in[1]);
    });
    par_tubes r;
    if (!sans_lecteur) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        char octets[4096];
        for (ssize_t n; (n = ::read(out[0], octets, sizeof octets)) > 0;) {
            r.sortie.append(octets, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
    }
    ecrivain.join();
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    r.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    r.erreurs = lire_octets(erreurs);
    return r;
}

// Standard streams that some parent programs leave non-blocking are waited for,
// whole routes and PCX5 files through them.
TEST_F(Cli, FluxStandardsNonBloquants) {
    std::string grande;
    for (int k = 0; k < 5000; ++k) {
        grande += "\t\t<POSITION>45.123456,6.123456</POSITION>\r\n"
                  "\t\t<ALTITUDE>1234.567</ALTITUDE>\r\n";
    }
    const fs::path grande_route = dossier / "grande.rdn";
    outils::ecrire_octets(grande_route, grande);
    ASSERT_EQ(lancer({cli, utf8(grande_route), utf8(dossier / "grande.txt")}).code, 0);
    const auto r = lancer_par_tubes({cli, "-", "-"}, grande, true);
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_TRUE(r.sortie == lire_octets(dossier / "grande.txt")) << r.sortie.size();
    EXPECT_EQ(r.erreurs, "Conversion terminée\n");
}

// A report whose reader has gone, SIGPIPE ignored: an error, not a silent success.
TEST_F(Cli, RapportSansLecteur) {
    const auto r = lancer_par_tubes({cli, "--verifier", utf8(route)}, "", false, true);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, "rdn2pcx5-cli : sortie standard : Erreur E/S " + std::to_string(EPIPE) +
                             " (le programme qui lisait la sortie s'est arrêté).\n");
}

// A failure to empty the output ends the run before its first byte, which keeps
// the old ones, and before the status.
TEST_F(Cli, VidageRefuse) {
    const fs::path sortie = dossier / "sortie.txt";
    outils::ecrire_octets(sortie, "ancienne sortie");
    const auto r = lancer({cli, utf8(route), utf8(sortie)},
                          avec_appel_refuse("RDN2PCX5_ERREUR_VIDAGE=" + std::to_string(EIO)));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.sortie, "");
    EXPECT_EQ(r.erreurs, cite(sortie) + "Erreur E/S " + std::to_string(EIO) + mots_eio);
    EXPECT_EQ(lire_octets(sortie), "ancienne sortie");
}

// A route whose track needs more memory than the process may have fails like any
// other file: the system's text for it, the old output kept, and a batch goes on.
TEST_F(Cli, MemoireEpuisee) {
    if (outils::sous_sanitizer) {
        GTEST_SKIP() << "l'AddressSanitizer réserve plus d'espace que la limite";
    }
    const fs::path grande = dossier / "grande.rdn";
    {
        // Three million points of 12 bytes each: about 90 MB of track.
        std::string octets;
        for (int k = 0; k < 3'000'000; ++k) {
            octets += "abcPOSITION\n";
        }
        outils::ecrire_octets(grande, octets);
    }
    const fs::path sorties = dossier / "sorties";
    fs::create_directory(sorties);
    outils::ecrire_octets(sorties / "grande.txt", "ancienne sortie");
    const std::string manque =
        cite(grande) + "Erreur E/S " + std::to_string(ENOMEM) + " (mémoire insuffisante).\n";

    auto r =
        lancer({RDN2PCX5_LIMITER, "64000000", cli, utf8(grande), utf8(sorties / "grande.txt")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, manque);
    EXPECT_EQ(lire_octets(sorties / "grande.txt"), "ancienne sortie");

    r = lancer({RDN2PCX5_LIMITER, "64000000", cli, "-d", utf8(sorties), utf8(grande), utf8(route)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, manque + sans_altitude(route));
    EXPECT_EQ(lire_octets(sorties / "grande.txt"), "ancienne sortie");
    EXPECT_EQ(lire_octets(sorties / u8"Randonnée été.txt"), attendu);
}
#endif

// A route that cannot be read to its end leaves an earlier output whole; so does
// one that cannot be opened.
TEST_F(Cli, LectureEchoueeGardeLAncienneSortie) {
    struct cas {
        const char* nom;
        std::string route;
        outils::lancement comment;
        std::string message;
    };
    const fs::path un_dossier = dossier / "un dossier";
    fs::create_directory(un_dossier);
#ifdef _WIN32
    const std::string entree_illisible = programme + "entrée standard : Accès au fichier refusé.\n";
#else
    const std::string entree_illisible = programme + "entrée standard : Erreur E/S " +
                                         std::to_string(EBADF) +
                                         " (fichier fermé ou non ouvert pour cet usage).\n";
#endif
    const std::vector<cas> table{
        {"dossier", utf8(un_dossier), {}, cite(un_dossier) + "Accès au fichier refusé.\n"},
        {"entree_ouverte_en_ecriture", "-", {route, {}, false, {}, true}, entree_illisible},
#ifndef _WIN32
        {"memoire_du_processus",
         "/proc/self/mem",
         {},
         cite("/proc/self/mem") + "Erreur E/S 5" + mots_eio},
        {"dossier_en_entree",
         "-",
         {un_dossier, {}, false, {}},
         programme + "entrée standard : Accès au fichier refusé.\n"},
        {"lecture_refusee", utf8(route),
         avec_appel_refuse("RDN2PCX5_ERREUR_LECTURE=" + std::to_string(EIO)),
         cite(route) + "Erreur E/S 5" + mots_eio},
#endif
    };
    for (const cas& c : table) {
        const fs::path sortie = dossier / "ancienne.txt";
        outils::ecrire_octets(sortie, "ancienne sortie");
        const auto r = lancer({cli, c.route, utf8(sortie)}, c.comment);
        EXPECT_EQ(r.code, 1) << c.nom;
        EXPECT_EQ(r.sortie, "") << c.nom;
        EXPECT_EQ(r.erreurs, c.message) << c.nom;
        EXPECT_EQ(lire_octets(sortie), "ancienne sortie") << c.nom;
    }
}

#ifdef _WIN32
// What Windows reads from the program file: a manifest with long paths (without
// it paths past 260 characters are refused), the icon and the version.
TEST(Programme, RessourcesDuFichier) {
    const std::wstring chemin = fs::path(std::u8string(cli.begin(), cli.end())).wstring();
    HMODULE m = ::LoadLibraryExW(chemin.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(m, nullptr);
    HRSRC manifeste = ::FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifeste, nullptr);
    const std::string texte(static_cast<const char*>(::LockResource(::LoadResource(m, manifeste))),
                            ::SizeofResource(m, manifeste));
    for (const char* attendu :
         {">true</longPathAware>", "level=\"asInvoker\"", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu;
    }
    EXPECT_NE(::FindResourceW(m, L"MAINICON", MAKEINTRESOURCEW(14)), nullptr);
    ::FreeLibrary(m);

    DWORD inutile = 0;
    std::string version(::GetFileVersionInfoSizeW(chemin.c_str(), &inutile), '\0');
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(chemin.c_str(), 0, static_cast<DWORD>(version.size()),
                                      version.data()));
    for (const auto& [cle, attendu] : {std::pair{L"FileVersion", L"" RDN2PCX5_VERSION},
                                       {L"OriginalFilename", L"rdn2pcx5-cli.exe"},
                                       {L"CompanyName", L"Ostrelle"}}) {
        wchar_t* valeur = nullptr;
        UINT taille = 0;
        const std::wstring chemin_valeur = std::wstring(L"\\StringFileInfo\\040C04B0\\") + cle;
        ASSERT_TRUE(::VerQueryValueW(version.data(), chemin_valeur.c_str(),
                                     reinterpret_cast<void**>(&valeur), &taille));
        EXPECT_EQ(std::wstring(valeur), attendu);
    }
}
#endif

// The route check: a "FICHIER:LIGNE:" line per point in question as it is found,
// then the route's own line.
struct cas_verification {
    const char* nom;
    std::string octets;
    int code;
    std::string details; // before the route's line, "@" for the file's name
    std::string bilan;   // after "FICHIER : "
};

// The findings with the name they are given.
std::string nommes(std::string details, const std::string& nom) {
    for (std::size_t i; (i = details.find('@')) != std::string::npos;) {
        details.replace(i, 1, nom);
    }
    return details;
}

class Verifier : public Cli, public testing::WithParamInterface<cas_verification> {};

TEST_P(Verifier, DitCeQueLesColonnesGardent) {
    const cas_verification& c = GetParam();
    const fs::path verifiee = dossier / u8"à vérifier.rdn";
    outils::ecrire_octets(verifiee, c.octets);
    const auto r = lancer({cli, "--verifier", utf8(verifiee)});
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.sortie, nommes(c.details, utf8(verifiee)) + affiche(verifiee) + " : " + c.bilan);
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(lire_octets(verifiee), c.octets);
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.chemin()), fs::directory_iterator()), 2)
        << "rien d'écrit";

    // Stdin, and a conversion of the same route warning on its error stream.
    const auto s = lancer({cli, "--verifier", "-"}, verifiee);
    EXPECT_EQ(s.code, c.code);
    EXPECT_EQ(s.sortie, nommes(c.details, "(entrée standard)") + "(entrée standard) : " + c.bilan);
    const auto t = lancer({cli, utf8(verifiee), utf8(dossier / "s.txt")});
    EXPECT_EQ(t.code, 0);
    EXPECT_EQ(t.sortie, "Conversion terminée\n");
    if (c.code == 0) {
        EXPECT_EQ(t.erreurs, "");
    } else if (c.bilan.ends_with("aucune ligne POSITION\n")) {
        EXPECT_EQ(t.erreurs, cite(verifiee) + "attention : aucune ligne POSITION\n");
    } else {
        EXPECT_TRUE(t.erreurs.starts_with(cite(verifiee) + "attention : ")) << t.erreurs;
        EXPECT_TRUE(t.erreurs.ends_with(" (rdn2pcx5-cli --verifier " + affiche(verifiee) + ")\n"))
            << t.erreurs;
    }
}

const std::string etape = "\t<ETAPE>\r\n\t\t<POSITION>45.123456,6.123456</POSITION>\r\n"
                          "\t\t<ALTITUDE>1234.567</ALTITUDE>\r\n\t</ETAPE>\r\n";
// An altitude whose column holds its whole number, as a PCX5 reader wants it.
const std::string altitude = "\t\t<ALTITUDE>0012.000</ALTITUDE>\n";
const std::string ignore_ligne = ": point ignoré, étiquette POSITION hors des colonnes 4 à 11\n";

INSTANTIATE_TEST_SUITE_P(
    Cli, Verifier,
    testing::Values(
        cas_verification{"exacte", "<RANDO>\r\n" + etape + etape + "</RANDO>\r\n", 0, "",
                         "2 points, tous exacts\n"},
        cas_verification{"un_point_lf", "\t\t<POSITION>43.600000,-1.450000</POSITION>\n" + altitude,
                         0, "", "1 point, exact\n"},
        cas_verification{"vide", "", 3, "", "0 point, aucune ligne POSITION\n"},
        cas_verification{"binaire",
                         std::string("\x7f"
                                     "ELF\2\1\1\0\0\0\0\n\xff\xfe",
                                     14),
                         3, "", "0 point, aucune ligne POSITION\n"},
        cas_verification{"ctrl_z", etape + "\x1a\t\t<POSITION>5.1,6.1</POSITION>\r\n", 0, "",
                         "1 point, exact\n"},
        cas_verification{"guyane", "\t\t<POSITION>5.123456,-52.123456</POSITION>\r\n" + altitude, 3,
                         "@:1: point 1 : 5.123456,-52.123456 → N5.123456,0 E0052.12345\n",
                         "1 point, 1 inexact, 0 ignoré\n"},
        // A track line of five fields, which a PCX5 reader refuses.
        cas_verification{"sans_altitude",
                         etape + "\t\t<POSITION>45.123456,6.123456</POSITION>\r\n" +
                             "\t\t<POSITION>45.123456,6.123456</POSITION>\r\n" +
                             "\t\t<ALTITUDE>        </ALTITUDE>\r\n",
                         3,
                         "@:5: point 2 : sans altitude : un lecteur PCX5 refuse tout le fichier\n"
                         "@:6: point 3 : sans altitude : un lecteur PCX5 refuse tout le fichier\n",
                         "3 points, 0 inexact, 0 ignoré, 2 sans altitude\n"},
        cas_verification{
            "deux_positions_sur_une_ligne",
            "\t\t<POSITION>45.1,6.1</POSITION><POSITION>45.2,6.2</POSITION>\n" + altitude, 3,
            "@:1: point 1 : 45.1,6.1 → N45.1,6.1<0 E00POSITION\n"
            "@:1" +
                ignore_ligne,
            "1 point, 1 inexact, 1 ignoré\n"},
        // Each line a finding is about, the point's own line for its altitude.
        cas_verification{
            "reunion_et_decalee",
            etape + "\t\t<POSITION>-21.123456,55.123456</POSITION>\r\n"
                    "\t\t\t<POSITION>45.123456,6.123456</POSITION>\r\n"
                    "   <POSITION>45.123456,6.123456</POSITION>\r\n",
            3,
            "@:5: point 2 : -21.123456,55.123456 → N-21.123450 E00,55.1234\n"
            "@:6" +
                ignore_ligne + "@:7" + ignore_ligne +
                "@:5: point 2 : sans altitude : un lecteur PCX5 refuse tout le fichier\n",
            "2 points, 1 inexact, 2 ignorés, 1 sans altitude\n"},
        // A file cut short: fewer points than it announces.
        cas_verification{"coupee",
                         "<RANDO>\r\n\t<INFORMATIONS>\r\n\t\t<NB_ETAPES>3</NB_ETAPES>\r\n"
                         "\t</INFORMATIONS>\r\n" +
                             etape + etape,
                         3, "@:3: la route annonce 3 points, en contient 2\n",
                         "2 points, tous exacts ; la route annonce 3 points, en contient 2\n"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A route's bytes in a finding reach the terminal escaped: a POSITION line cannot
// retitle or clear it.
TEST_F(Cli, VerifierEchappeLesOctetsDeLaRoute) {
    const fs::path piege = dossier / "piege.rdn";
    outils::ecrire_octets(piege, "\t\t<POSITION>\033]0;titre\a\033[2J</POSITION>\n" + altitude);
    const auto r = lancer({cli, "--verifier", utf8(piege)});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.sortie.find('\033'), std::string::npos) << r.sortie;
    EXPECT_EQ(r.sortie.find('\a'), std::string::npos) << r.sortie;
    EXPECT_NE(r.sortie.find(utf8(piege) + ":1: point 1 : $'\\033]0;titre\\007\\033[2J' → "),
              std::string::npos)
        << r.sortie;
}

TEST_F(Cli, VerifierPlusieursRoutes) {
    const fs::path guyane = dossier / "guyane.rdn";
    outils::ecrire_octets(guyane, "\t\t<POSITION>5.123456,-52.123456</POSITION>\r\n" + altitude);
    auto r = lancer({cli, "--verifier", utf8(route), utf8(guyane)});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.sortie,
              utf8(route) + ":17: point 4 : -8.500000,-0.000001 → N-8.5000000 W000.000001\n" +
                  utf8(route) +
                  ":17: point 4 : sans altitude : un lecteur PCX5 refuse tout le fichier\n" +
                  affiche(route) + " : 4 points, 1 inexact, 0 ignoré, 1 sans altitude\n" +
                  utf8(guyane) + ":1: point 1 : 5.123456,-52.123456 → N5.123456,0 E0052.12345\n" +
                  affiche(guyane) + " : 1 point, 1 inexact, 0 ignoré\n");

    // A route that cannot be read weighs more than a point in question, and reads as
    // it does in a conversion.
    r = lancer({cli, "--verifier", utf8(guyane), utf8(dossier / "absente.rdn"), utf8(route)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, cite(dossier / "absente.rdn") + "Fichier introuvable.\n");
    EXPECT_NE(r.sortie.find(affiche(route) + " : 4 points, "), std::string::npos);

    // The warning of a folder conversion, its command as it can be pasted.
    fs::create_directory(dossier / "sorties");
    r = lancer({cli, "-d", utf8(dossier / "sorties"), utf8(guyane)});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.erreurs,
              cite(guyane) +
                  "attention : 1 inexact, 0 ignoré sur 1 point (rdn2pcx5-cli --verifier " +
                  utf8(guyane) + ")\n");
}

#ifndef _WIN32
// A suggested command runs as pasted: a name that begins with "-" is no option.
TEST_F(Cli, CommandeSuggereeQuiSeColle) {
    outils::ecrire_octets(dossier / "-g.rdn",
                          "\t\t<POSITION>5.123456,-52.123456</POSITION>\r\n" + altitude);
    const std::string aller = "cd '" + utf8(dossier.chemin()) + "' && exec '" + cli + "' ";
    const auto r = lancer({"/bin/sh", "-c", aller + "-- -g.rdn o.txt"});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    const std::string suggeree = "rdn2pcx5-cli --verifier ./-g.rdn";
    ASSERT_TRUE(r.erreurs.ends_with("(" + suggeree + ")\n")) << r.erreurs;
    const auto v = lancer({"/bin/sh", "-c", aller + suggeree.substr(suggeree.find(' ') + 1)});
    EXPECT_EQ(v.code, 3) << v.erreurs;
}
#endif

// The report appended to the route by the shell: refused before anything is
// written, the route whole, on both systems.
TEST_F(Cli, RapportAjouteALaRoute) {
    const std::string octets = lire_octets(route);
    for (const std::vector<std::string>& ligne :
         {std::vector<std::string>{cli, utf8(route), utf8(dossier / "o.txt")},
          {cli, "--verifier", utf8(route)},
          {cli, "-d", utf8(dossier.chemin()), utf8(route)}}) {
        const auto r = lancer(ligne, {.sortie = route, .en_ajout = true});
        EXPECT_EQ(r.code, 1) << ligne[1];
#ifdef _WIN32
        // Windows itself refuses to share for reading a file open for writing.
        EXPECT_EQ(r.erreurs,
                  cite(route) + "Erreur E/S 32 (fichier ouvert par un autre programme).\n")
            << ligne[1];
#else
        EXPECT_EQ(r.erreurs, programme + "sortie standard : est le fichier de parcours « " +
                                 utf8(route) + " » : rien n'est écrit.\n")
            << ligne[1];
#endif
        EXPECT_EQ(lire_octets(route), octets) << ligne[1];
        EXPECT_FALSE(fs::exists(dossier / "o.txt"));
    }
}

#ifndef _WIN32
// The report or the messages sent into a route by the shell ("2>> r.rdn"): refused
// before anything is written, said on the other stream, or by the exit code alone
// when both go into the route; in every mode.
TEST_F(Cli, FluxStandardsSurLaRoute) {
    const fs::path guyane = dossier / "guyane.rdn"; // a route with a warning
    outils::ecrire_octets(guyane, "\t\t<POSITION>5.123456,-52.123456</POSITION>\r\n" + altitude);
    const std::string octets_guyane = lire_octets(guyane);
    fs::create_directory(dossier / "sorties");
    const std::string r = "'" + utf8(guyane) + "'";
    const std::string sorties = "'" + utf8(dossier / "sorties") + "'";
    const std::string sur_la_sortie = programme + "sortie standard : est le fichier de parcours " +
                                      "« " + utf8(guyane) + " »" + " : rien n'est écrit.\n";
    const std::string sur_les_erreurs = programme +
                                        "sortie d'erreur : est le fichier de parcours " + "« " +
                                        utf8(guyane) + " »" + " : rien n'est écrit.\n";
    struct cas {
        std::string ligne, sortie, erreurs;
    };
    const std::vector<cas> table{
        {r + " o.txt >> " + r, "", sur_la_sortie},
        {r + " o.txt 2>> " + r, sur_les_erreurs, ""},
        {r + " o.txt >> " + r + " 2>&1", "", ""},
        {"--verifier " + r + " >> " + r, "", sur_la_sortie},
        {"-d " + sorties + " " + r + " 2>> " + r, sur_les_erreurs, ""},
        {"--gpx -d " + sorties + " " + r + " 1<> " + r, "", sur_la_sortie},
    };
    for (const cas& c : table) {
        const auto res =
            lancer({"/bin/sh", "-c",
                    "cd '" + utf8(dossier.chemin()) + "' && exec '" + cli + "' " + c.ligne});
        EXPECT_EQ(res.code, 1) << c.ligne;
        EXPECT_EQ(res.sortie, c.sortie) << c.ligne;
        EXPECT_EQ(res.erreurs, c.erreurs) << c.ligne;
        EXPECT_EQ(lire_octets(guyane), octets_guyane) << c.ligne;
        EXPECT_FALSE(fs::exists(dossier / "o.txt")) << c.ligne;
        EXPECT_FALSE(fs::exists(dossier / "sorties" / "guyane.txt")) << c.ligne;
    }
    // Another file of the route's folder takes the report as before.
    const auto res = lancer({"/bin/sh", "-c",
                             "exec '" + cli + "' -d " + sorties + " " + r + " >> '" +
                                 utf8(dossier / "journal.txt") + "'"});
    EXPECT_EQ(res.code, 0) << res.erreurs;
    EXPECT_NE(lire_octets(dossier / "journal.txt").find("Conversion terminée"), std::string::npos);
}

// An option that is not one, named by a file the shell expanded, is shown escaped:
// its bytes never reach the terminal raw.
TEST_F(Cli, OptionInconnueEchappee) {
    const auto r = lancer({cli, "-d", utf8(dossier.chemin()), "--\x1b]2;owned\a.rdn"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.erreurs.find('\x1b'), std::string::npos) << r.erreurs;
    EXPECT_EQ(r.erreurs.find('\a'), std::string::npos) << r.erreurs;
    EXPECT_TRUE(
        r.erreurs.starts_with(programme + "option inconnue : $'--\\033]2;owned\\007.rdn'\n"))
        << r.erreurs;
}

// Every error number a file operation can meet is said with French words after it.
TEST_F(Cli, ChaqueErreurASesMots) {
    const std::vector<std::pair<int, std::string>> table{
        {EFBIG, "fichier trop grand pour ce système ou cette limite"},
        {EIO, "erreur du support ou du réseau, le fichier peut être incomplet"},
        {ENOSPC, "disque plein"},
        {EDQUOT, "quota de disque dépassé"},
        {EROFS, "système de fichiers en lecture seule"},
        {ENAMETOOLONG, "nom trop long"},
        {ELOOP, "trop de liens symboliques, peut-être une boucle"},
        {EXDEV, "les deux fichiers sont sur deux systèmes de fichiers"},
        {ENOMEM, "mémoire insuffisante"},
        {ESTALE, "fichier réseau disparu, à rouvrir"},
        {ENOTCONN, "système de fichiers déconnecté"},
        {ENXIO, "périphérique absent"},
        {ETIMEDOUT, "serveur injoignable"},
        {EINVAL, "opération refusée par ce système de fichiers"},
    };
    for (const auto& [code, mots] : table) {
        const auto r = lancer({cli, utf8(route), utf8(dossier / "sortie.txt")},
                              avec_appel_refuse("RDN2PCX5_ERREUR_LECTURE=" + std::to_string(code)));
        EXPECT_EQ(r.code, 1) << code;
        EXPECT_EQ(r.erreurs,
                  cite(route) + "Erreur E/S " + std::to_string(code) + " (" + mots + ").\n")
            << code;
    }
}

// A batch's report in a file says each route as it is done: a batch that waits (or
// is stopped) midway has the routes done so far in its log.
TEST_F(Cli, RapportDuLotLigneALigne) {
    const fs::path lente = dossier / "lente.rdn", sorties = dossier / "sorties";
    const fs::path journal = dossier / "journal.txt";
    ASSERT_EQ(::mkfifo(lente.c_str(), 0600), 0);
    fs::create_directory(sorties);
    std::thread lot([&] {
        const auto r = lancer({cli, "-d", utf8(sorties), utf8(route), utf8(lente)},
                              outils::lancement{{}, journal, false, {}});
        EXPECT_EQ(r.code, 0) << r.erreurs;
    });
    // Open once the batch reads the slow route: the first is done by then.
    const int fifo = ::open(lente.c_str(), O_WRONLY);
    ASSERT_GE(fifo, 0);
    fs::path sortie = sorties / route.stem();
    sortie += ".txt";
    EXPECT_EQ(lire_octets(journal),
              affiche(route) + " -> " + affiche(sortie) + " : Conversion terminée\n");
    const std::string octets = lire_octets(route);
    EXPECT_EQ(::write(fifo, octets.data(), octets.size()), static_cast<ssize_t>(octets.size()));
    ::close(fifo);
    lot.join();
}
#endif

#ifdef _WIN32
// Routes named after DOS devices, real files from a share or an archive: by their
// plain names Windows 10 and earlier open the devices (AUX waits on a serial port).
// Refused as names, the batch going on past them; in the \\?\ form, converted.
TEST_F(Cli, NomsDePeripheriques) {
    const fs::path sorties = dossier / "sorties";
    fs::create_directory(sorties);
    const std::wstring long_ = L"\\\\?\\" + fs::absolute(dossier.chemin()).wstring() + L"\\";
    const std::vector<std::string> noms{"nul.rdn", "aux.rdn", "com1.rdn", "LPT9.rdn", "con .rdn"};
    // Removed by the names that reach them, before the folder is: by its plain name
    // the folder's removal would never be done with them.
    struct fichiers_de_peripheriques {
        const std::wstring& dossier;
        const std::vector<std::string>& noms;
        ~fichiers_de_peripheriques() {
            for (const std::string& nom : noms) {
                std::error_code ignore;
                fs::remove(fs::path(dossier + fs::path(nom).wstring()), ignore);
            }
        }
    } nettoyage{long_, noms};
    std::vector<std::string> ligne{cli, "-d", utf8(sorties), utf8(route)};
    for (const std::string& nom : noms) {
        outils::ecrire_octets(fs::path(long_ + fs::path(nom).wstring()), lire_octets(route));
        ligne.push_back(utf8(dossier / nom));
    }
    const auto r = lancer(ligne);
    EXPECT_EQ(r.code, 1);
    for (const std::string& nom : noms) {
        EXPECT_NE(r.erreurs.find(cite(dossier / nom) + "Nom de fichier incorrect.\n"),
                  std::string::npos)
            << nom << " : " << r.erreurs;
    }
    EXPECT_NE(r.sortie.find(" : Conversion terminée"), std::string::npos) << r.sortie;
    const auto l = lancer({cli, "--verifier", utf8(fs::path(long_ + L"aux.rdn"))});
    EXPECT_EQ(l.code, 3) << l.erreurs;
    EXPECT_NE(l.sortie.find(" : 4 points, "), std::string::npos) << l.sortie;
    for (const std::string& nom : noms) {
        EXPECT_EQ(lire_octets(fs::path(long_ + fs::path(nom).wstring())), lire_octets(route))
            << nom;
    }
}
#endif

// --tableau: a row per route, in the order given, its figures as the test reckons
// them (5.0 km north on the sphere, 500 m up, DIN 33466's 2 h 20), as each route ends;
// the report out of the way of a table on the standard output; an existing table kept
// until a route has been read; never a route; a write that fails said.
TEST_F(Cli, Tableau) {
    std::string montee = "<RANDO>\r\n";
    for (int k = 0; k <= 50; ++k) {
        char ligne[96];
        std::snprintf(
            ligne, sizeof ligne,
            "\t\t<POSITION>%.6f,6.500000</POSITION>\r\n\t\t<ALTITUDE>%08.3f</ALTITUDE>\r\n",
            45 + k * 0.0009, 1000.0 + 10 * k);
        montee += ligne;
    }
    const fs::path m = dossier / "m.rdn", t = dossier / "t.csv";
    outils::ecrire_octets(m, montee);
    const std::string entete =
        "\xef\xbb\xbfRoute;Dossier;Points;km;D+ (m);D\u2212 (m);Altitude min. "
        "(m);Altitude max. (m);Marche (h:min);Verdict;Description\r\n";
    const std::string d = utf8(dossier.chemin()), dr = utf8(route.parent_path());
    const std::string lignes = "m.rdn;" + d + ";51;5,0;500;0;1000;1500;2:20;exacte;\r\n" +
                               "Randonnée été.rdn;" + dr +
                               ";4;6420,4;5;1228;13;1240;1606:20;points en cause;\r\n" +
                               "absente.rdn;" + d + ";;;;;;;;illisible;\r\n";
    const std::vector<std::string> routes{utf8(m), utf8(route), utf8(dossier / "absente.rdn")};
    auto avec = [&](std::vector<std::string> debut) {
        debut.insert(debut.end(), routes.begin(), routes.end());
        return debut;
    };
    auto r = lancer(avec({cli, "--verifier", "--tableau", utf8(t)}));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lire_octets(t), entete + lignes);
    EXPECT_NE(r.sortie.find(affiche(m) + " : 51 points, tous exacts\n"), std::string::npos);
    // On the standard output, byte for byte; the check's lines then on standard error.
    r = lancer(avec({cli, "--verifier", "--tableau", "-"}), {.octets_bruts = true});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.sortie, entete + lignes);
    EXPECT_NE(r.erreurs.find(affiche(m) + " : 51 points, tous exacts"), std::string::npos);
    // A batch: the same rows, but for a route whose output cannot be written, which
    // is not converted.
    fs::create_directory(dossier / "o");
    outils::ecrire_octets(dossier / "o" / "m.txt", "");
    fs::create_directory(dossier / "o" / u8"Randonnée été.txt");
    r = lancer(avec({cli, "-d", utf8(dossier / "o"), "--tableau", utf8(t)}));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lire_octets(t), entete + "m.rdn;" + d + ";51;5,0;500;0;1000;1500;2:20;exacte;\r\n" +
                                  "Randonnée été.rdn;" + dr + ";;;;;;;;non convertie;\r\n" +
                                  "absente.rdn;" + d + ";;;;;;;;illisible;\r\n");
    fs::remove(dossier / "o" / u8"Randonnée été.txt");
    EXPECT_EQ(lire_octets(dossier / "o" / "m.txt").size(), 351 + 51 * 56u);
    // No route read: an existing table keeps its bytes, a new one is not left behind.
    outils::ecrire_octets(t, "ancien");
    r = lancer({cli, "--verifier", "--tableau", utf8(t), utf8(dossier / "absente.rdn")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lire_octets(t), "ancien");
    r = lancer({cli, "--verifier", "--tableau", utf8(dossier / "neuf.csv"),
                utf8(dossier / "absente.rdn")});
    EXPECT_FALSE(fs::exists(dossier / "neuf.csv"));
    // Never a route, nor a route's output: refused before anything is written.
    r = lancer({cli, "--verifier", "--tableau", utf8(route), utf8(m), utf8(route)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs,
              cite(route) + "est le fichier à lire " + "« " + utf8(route) + " » : non remplacé.\n");
    r = lancer(
        {cli, "-d", utf8(dossier / "o"), "--tableau", utf8(dossier / "o" / "m.txt"), utf8(m)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, cite(dossier / "o" / "m.txt") + "serait à la fois le tableau et la " +
                             "sortie de « " + utf8(m) + " » : rien n'est converti.\n");
    // Usage.
    for (const std::vector<std::string>& a :
         {std::vector<std::string>{cli, "--tableau", utf8(t), utf8(m), utf8(t)},
          {cli, "--verifier", utf8(m), "--tableau"},
          {cli, "--verifier", "--tableau", "a.csv", "--tableau", "b.csv", utf8(m)}}) {
        EXPECT_EQ(lancer(a).code, 2);
    }
#ifndef _WIN32
    r = lancer({cli, "--verifier", "--tableau", "/dev/full", utf8(m)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, programme + "« /dev/full » : Erreur E/S " + std::to_string(ENOSPC) +
                             " (disque plein).\n");
#endif
}

// --liste: the routes named one a line (a list from Windows too), or each ended by a
// NUL with -0 (a name may hold a line end), after the command line's; one run keeps
// the check that two routes give one output over the whole collection.
TEST_F(Cli, Liste) {
    fs::create_directory(dossier / "o");
    fs::create_directory(dossier / "l");
    const fs::path a = dossier / "l" / "a.rdn", b = dossier / "l" / "b.rdn";
    for (const fs::path& p : {a, b}) {
        fs::copy_file(donnees / "vide.rdn", p);
    }
    const fs::path liste = dossier / "liste.txt";
    outils::ecrire_octets(liste, utf8(a) + "\r\n\n" + utf8(b) + "\n");
    auto r = lancer({cli, "-d", utf8(dossier / "o"), "--liste", utf8(liste), utf8(route)});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, affiche(route) + " -> " + affiche(dossier / "o" / u8"Randonnée été.txt") +
                            " : Conversion terminée\n" + affiche(a) + " -> " +
                            affiche(dossier / "o" / "a.txt") + " : Conversion terminée\n" +
                            affiche(b) + " -> " + affiche(dossier / "o" / "b.txt") +
                            " : Conversion terminée\n");
    // The same route twice, one in the list: refused before anything is written.
    outils::ecrire_octets(liste, utf8(route) + "\n");
    r = lancer({cli, "-d", utf8(dossier / "o"), "--liste", utf8(liste), utf8(route)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, programme + "« " + utf8(route) +
                             " » : donné deux fois : rien n'est "
                             "converti.\n");
#ifndef _WIN32
    // NUL-separated from the standard input, a name with a line end among them.
    const fs::path drole = dossier / "l" / "c\nd.rdn";
    fs::copy_file(donnees / "vide.rdn", drole);
    outils::ecrire_octets(liste, utf8(drole) + '\0' + utf8(a) + '\0');
    r = lancer({cli, "--verifier", "--liste", "-", "-0"}, liste);
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.sortie, "$'" + utf8(dossier / "l") +
                            "/c\\nd.rdn' : 0 point, aucune ligne POSITION\n" + affiche(a) +
                            " : 0 point, aucune ligne POSITION\n");
#endif
    // A list that cannot be read, or that names the standard input; -0 alone.
    r = lancer({cli, "--verifier", "--liste", utf8(dossier / "absente.txt")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, cite(dossier / "absente.txt") + "Fichier introuvable.\n");
    outils::ecrire_octets(liste, "-\n");
    r = lancer({cli, "-d", utf8(dossier / "o"), "--liste", utf8(liste)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreurs, programme + "« - » ne se lit pas avec -d\n");
    for (const std::vector<std::string>& a_ :
         {std::vector<std::string>{cli, "-0", "--verifier", utf8(route)},
          {cli, "--liste", utf8(liste), utf8(route), "x.txt"}}) {
        EXPECT_EQ(lancer(a_).code, 2);
    }
}

} // namespace
