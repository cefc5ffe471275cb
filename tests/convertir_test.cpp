/*
 * Tests the route-to-PCX5 conversion entry point through outils::convertir_fichiers, which returns
 * the error text and the statuses shown during the run. The Run fixture writes a one-point route
 * into a temporary folder before each test and, after it, checks that the route's bytes are
 * unchanged, so every test, including each Echec case, also proves the input is left alone.
 * Success tests check the output bytes. Failure cases check the exact message, the statuses and
 * that no output is left behind. The remaining tests cover locks, descriptor limits, permissions,
 * and the text and error helpers.
 */
#include "outils.hpp"

#include "conversion/convertir.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/fichier_texte.hpp"
#include "conversion/textes.hpp"

#include <gtest/gtest.h>

#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using conversion::textes::termine;
using outils::convertir_fichiers;
using outils::lire_octets;

// A route with a single ETAPE holding a position and an altitude, with CRLF line ends.
const std::string route_ign = "<RANDO>\r\n\t<ETAPE>\r\n"
                              "\t\t<POSITION>45.123456,6.123456</POSITION>\r\n"
                              "\t\t<ALTITUDE>1234.567</ALTITUDE>\r\n"
                              "\t</ETAPE>\r\n</RANDO>\r\n";
// The last line the conversion must write for route_ign's one point.
const std::string pcx5_attendu_fin = "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 1234.567\r\n";

class Run : public testing::Test {
protected:
    void SetUp() override { outils::ecrire_octets(route, route_ign); }
    void TearDown() override {
        EXPECT_EQ(lire_octets(route), route_ign) << "fichier route modifié";
    }

    outils::dossier_temporaire dossier;
    // Non-ASCII names check that paths with accents and spaces reach the file system intact.
    const fs::path route = dossier / u8"parcours été.rdn";
    const fs::path sortie = dossier / u8"sortie à écrire.txt";
};

TEST_F(Run, ConvertitEtRendCompte) {
    const auto issue = convertir_fichiers(route, sortie);
    EXPECT_EQ(issue.erreur, "");
    // A successful run shows exactly one status, the finished one.
    EXPECT_EQ(issue.etats, std::vector<std::string>{std::string(termine)});
    const std::string octets = lire_octets(sortie);
    // Asserting the size first keeps substr(351) from throwing on a short output. 351 is the whole
    // output of an empty route (see RouteVideDonneLEntete), so the point's line follows it.
    ASSERT_EQ(octets.size(), 351 + pcx5_attendu_fin.size());
    EXPECT_EQ(octets.substr(351), pcx5_attendu_fin);
}

// A second run over its own output must give the same bytes, not append to them.
TEST_F(Run, DeuxRunsDonnentLeMemeFichier) {
    ASSERT_EQ(convertir_fichiers(route, sortie).erreur, "");
    const std::string premier = lire_octets(sortie);
    const auto issue = convertir_fichiers(route, sortie);
    EXPECT_EQ(issue.etats, std::vector<std::string>{std::string(termine)});
    EXPECT_EQ(lire_octets(sortie), premier);
}

// Because substr(351) runs to the end, equality proves that none of the 100 000 'z' bytes survive
// past the new content.
TEST_F(Run, SortiePlusLongueVidee) {
    outils::ecrire_octets(sortie, std::string(100'000, 'z'));
    ASSERT_EQ(convertir_fichiers(route, sortie).erreur, "");
    EXPECT_EQ(lire_octets(sortie).substr(351), pcx5_attendu_fin);
}

TEST_F(Run, RouteVideDonneLEntete) {
    outils::ecrire_octets(dossier / "vide.rdn", "");
    ASSERT_EQ(convertir_fichiers(dossier / "vide.rdn", sortie).erreur, "");
    EXPECT_EQ(lire_octets(sortie).size(), 351u);
}

// One failure case: preparer builds the input and output paths from the temporary folder and the
// fixture's route, creating any file, folder or link the case needs.
struct cas_echec {
    const char* nom;
    std::function<std::pair<fs::path, fs::path>(const fs::path& dossier, const fs::path& route)>
        preparer;
    std::string texte;
    std::vector<std::string> etats; // What the status line has shown by then.
    // Lets gtest print a case by its name instead of its bytes.
    friend void PrintTo(const cas_echec& c, std::ostream* os) { *os << c.nom; }
};

// Deriving from Run gives each case the fixture's route and the check that it is untouched.
class Echec : public Run, public testing::WithParamInterface<cas_echec> {};

TEST_P(Echec, TexteEtRouteIntacte) {
    const auto [entree, cible] = GetParam().preparer(dossier.chemin(), route);
    // Recorded before the run: only a target that did not exist must still not exist afterwards. A
    // target that is the route, a link to it or a folder is expected to stay.
    const bool cible_existait = fs::exists(cible);
    const auto issue = convertir_fichiers(entree, cible);
    EXPECT_EQ(issue.erreur, GetParam().texte);
    EXPECT_EQ(issue.etats, GetParam().etats);
    if (!cible_existait) {
        EXPECT_FALSE(fs::exists(cible)) << "sortie créée";
    }
}

#ifdef _WIN32
// A file another opener holds against this run: a sharing violation.
const std::string texte_route_en_sortie = "Erreur E/S 32";
#else
// The run's own refusal, in its words.
const std::string texte_route_en_sortie = "La sortie est le fichier de parcours lui-même";
#endif

std::vector<cas_echec> cas_echecs() {
    using chemins = std::pair<fs::path, fs::path>;
    std::vector<cas_echec> cas{
        {"route_absente",
         [](const fs::path& d, const fs::path&) {
             return chemins{d / "absente.rdn", d / "sortie.txt"};
         },
         "Fichier introuvable",
         {}},
        {"dossier_de_route_absent",
         [](const fs::path& d, const fs::path&) {
             return chemins{d / "absent" / "r.rdn", d / "sortie.txt"};
         },
         "Nom de fichier incorrect",
         {}},
        {"route_dossier",
         [](const fs::path& d, const fs::path&) {
             // The route path is the temporary folder itself.
             return chemins{d, d / "sortie.txt"};
         },
         "Accès au fichier refusé",
         {}},
        {"dossier_de_sortie_absent",
         [](const fs::path& d, const fs::path& r) {
             return chemins{r, d / "absent" / "sortie.txt"};
         },
         "Nom de fichier incorrect",
         {}},
        {"sortie_dossier",
         [](const fs::path& d, const fs::path& r) {
             fs::create_directory(d / "dossier.txt");
             return chemins{r, d / "dossier.txt"};
         },
         "Accès au fichier refusé",
         {}},
        {"sortie_route_meme_chemin",
         [](const fs::path&, const fs::path& r) {
             return chemins{r, r};
         },
         texte_route_en_sortie,
         {}},
        {"sortie_autre_chemin",
         [](const fs::path& d, const fs::path& r) {
             // Names the route through "." and ".." under its own folder name, so the refusal must
             // come from comparing files, not path strings.
             return chemins{r, d / "." / ".." / d.filename() / r.filename()};
         },
         texte_route_en_sortie,
         {}},
        {"sortie_lien_physique",
         [](const fs::path& d, const fs::path& r) {
             // A hard link is the route's file under another name.
             fs::create_hard_link(r, d / "lien.txt");
             return chemins{r, d / "lien.txt"};
         },
         texte_route_en_sortie,
         {}},
    };
#ifndef _WIN32
    cas.push_back({"route_sous_un_fichier",
                   [](const fs::path& d, const fs::path& r) {
                       // A path below a regular file gives the same message as a missing folder.
                       return chemins{r / "r.rdn", d / "sortie.txt"};
                   },
                   "Nom de fichier incorrect",
                   {}});
    cas.push_back({"sortie_lien_symbolique",
                   [](const fs::path& d, const fs::path& r) {
                       fs::create_symlink(r, d / "lien.txt");
                       return chemins{r, d / "lien.txt"};
                   },
                   texte_route_en_sortie,
                   {}});
    // A run whose last block cannot be written has not ended well: no status says so.
    cas.push_back({"disque_plein_a_la_fermeture",
                   [](const fs::path&, const fs::path& r) {
                       // /dev/full opens for writing, but every write fails with ENOSPC.
                       return chemins{r, fs::path("/dev/full")};
                   },
                   "Erreur E/S 28",
                   {}});
#endif
    return cas;
}

// Test names come from nom, so each nom must be unique and usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Run, Echec, testing::ValuesIn(cas_echecs()),
                         [](const auto& info) { return std::string(info.param.nom); });

#ifndef _WIN32

// The output is created before the route is read, and emptied only once it has
// been read: a read failure leaves an earlier output whole. Reading the first page
// of a process's memory fails with EIO.
// An output this run created is removed when the route cannot be read: an empty file
// would look converted. One that was there keeps its bytes.
TEST_F(Run, EchecDeLectureGardeLAncienneSortie) {
    EXPECT_EQ(convertir_fichiers("/proc/self/mem", sortie).erreur, "Erreur E/S 5");
    EXPECT_FALSE(fs::exists(sortie));
    outils::ecrire_octets(sortie, "ancienne sortie");
    EXPECT_EQ(convertir_fichiers("/proc/self/mem", sortie).erreur, "Erreur E/S 5");
    EXPECT_EQ(lire_octets(sortie), "ancienne sortie");
}

// A second run cannot write a file that a run holds, nor read the one it writes.
TEST_F(Run, VerrousEntreDeuxRuns) {
    // Holding an exclusive flock on the route stands for another run. The conversion must fail
    // with an error rather than wait, or the test would hang.
    const int autre = ::open(route.c_str(), O_RDONLY);
    ASSERT_GE(autre, 0);
    ASSERT_EQ(::flock(autre, LOCK_EX), 0);
    EXPECT_EQ(convertir_fichiers(route, sortie).erreur, "Erreur E/S 11");
    EXPECT_FALSE(fs::exists(sortie));

    outils::ecrire_octets(dossier / "autre.rdn", route_ign);
    // The locked route, used as an output, must not be opened for writing. TearDown then confirms
    // its bytes.
    EXPECT_EQ(convertir_fichiers(dossier / "autre.rdn", route).erreur, "Erreur E/S 11");
    ::close(autre);
}

TEST_F(Run, TropDeFichiersOuverts) {
    // Runs in a child process so that the descriptor limit never applies to the test process
    // itself.
    const std::string texte = outils::dans_un_enfant([&] {
        // A first failure while files can still be opened, so that a sanitizer's
        // runtime has what it needs before none can be.
        convertir_fichiers(dossier / "absente.rdn", sortie);
        // Soft and hard limits of zero: no new descriptor can be opened.
        const rlimit limite{0, 0};
        if (::setrlimit(RLIMIT_NOFILE, &limite) != 0) {
            // A distinct marker, so a failed setrlimit shows up as a mismatch rather than passing
            // by accident.
            return std::string("<setrlimit>");
        }
        return convertir_fichiers(route, sortie).erreur;
    });
    EXPECT_EQ(texte, "Trop de fichiers ouverts");
}

// Permission checks do not hold for root, so these tests need a user to drop to and are skipped
// without one. The child calls pass true for this purpose.
class SansPrivileges : public Run {
protected:
    void SetUp() override {
        if (!outils::privileges_abandonnables()) {
            GTEST_SKIP() << "aucun utilisateur ordinaire pour abandonner les droits de root";
        }
        Run::SetUp();
    }
};

TEST_F(SansPrivileges, SortieEnLectureSeule) {
    outils::ecrire_octets(sortie, "protégé");
    // Read-only for owner, group and others.
    fs::permissions(sortie, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string texte =
        outils::dans_un_enfant([&] { return convertir_fichiers(route, sortie).erreur; }, true);
    EXPECT_EQ(texte, "Accès au fichier refusé");
    EXPECT_EQ(lire_octets(sortie), "protégé");
}

TEST_F(SansPrivileges, RouteIllisible) {
    fs::permissions(route, fs::perms::none);
    const std::string texte =
        outils::dans_un_enfant([&] { return convertir_fichiers(route, sortie).erreur; }, true);
    // Read and write are restored before the expectations so that TearDown can read the route and
    // the folder can be removed.
    fs::permissions(route, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(texte, "Accès au fichier refusé");
    EXPECT_FALSE(fs::exists(sortie));
}

#else

TEST_F(Run, SortieEnLectureSeule) {
    outils::ecrire_octets(sortie, "protégé");
    // Removing owner_write sets the read-only attribute on Windows.
    fs::permissions(sortie, fs::perms::owner_write, fs::perm_options::remove);
    // Checks whether this system actually refuses writes to a read-only file before relying on it.
    const HANDLE essai = ::CreateFileW(sortie.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (essai != INVALID_HANDLE_VALUE) {
        ::CloseHandle(essai);
        // Write permission is restored before skipping so that the temporary folder can still be
        // deleted.
        fs::permissions(sortie, fs::perms::owner_write, fs::perm_options::add);
        GTEST_SKIP()
            << "ce système écrit quand même les fichiers en lecture seule (Wine sous root)";
    }
    EXPECT_EQ(convertir_fichiers(route, sortie).erreur, "Accès au fichier refusé");
    fs::permissions(sortie, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(lire_octets(sortie), "protégé");
}

// The route file open for this run cannot be written by another opener.
TEST_F(Run, RouteTenueEnLectureSeulementPartagee) {
    // Keeps the route open for reading for the whole test.
    conversion::fichier_lecture ouverte(route);
    // autre.rdn does not exist yet, so the missing input is reported and the route is never opened
    // as output.
    EXPECT_EQ(convertir_fichiers(dossier / "autre.rdn", route).erreur, "Fichier introuvable");
    outils::ecrire_octets(dossier / "autre.rdn", route_ign);
    // Now that the input exists, opening the held route for writing fails with a sharing
    // violation.
    EXPECT_EQ(convertir_fichiers(dossier / "autre.rdn", route).erreur, "Erreur E/S 32");
}

#endif

// A period is added unless the text already ends in '.', ')' or '!'. "Fin)" stays as it is, and
// the empty text stays empty.
TEST(TexteAffiche, PointAjouteSelonLeDernierCaractere) {
    using conversion::texte_affiche;
    EXPECT_EQ(texte_affiche("Fichier introuvable"), "Fichier introuvable.");
    EXPECT_EQ(texte_affiche("Accès au fichier refusé"), "Accès au fichier refusé.");
    EXPECT_EQ(texte_affiche("Erreur E/S 28"), "Erreur E/S 28.");
    EXPECT_EQ(texte_affiche("Fin."), "Fin.");
    EXPECT_EQ(texte_affiche("Fin)"), "Fin)");
    EXPECT_EQ(texte_affiche("Fin!"), "Fin!");
    EXPECT_EQ(texte_affiche(""), "");
}

// Codes 2 to 5 each have their own message. Code 32 falls back to "Erreur E/S" followed by its
// number.
TEST(GenresEchec, CodesWindows) {
    using conversion::erreur_es;
    using conversion::genre_windows;
    EXPECT_STREQ(erreur_es(2, genre_windows(2)).what(), "Fichier introuvable");
    EXPECT_STREQ(erreur_es(3, genre_windows(3)).what(), "Nom de fichier incorrect");
    EXPECT_STREQ(erreur_es(4, genre_windows(4)).what(), "Trop de fichiers ouverts");
    EXPECT_STREQ(erreur_es(5, genre_windows(5)).what(), "Accès au fichier refusé");
    EXPECT_STREQ(erreur_es(32, genre_windows(32)).what(), "Erreur E/S 32");
}

} // namespace
