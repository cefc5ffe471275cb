#include "conversion/lire_rdn.hpp"
#include "conversion/verification.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

using conversion::bilan_verification;

struct resultat {
    bilan_verification bilan;
    std::string details;
};

// The check alone, then beside a conversion's reading: both must agree.
resultat verifier(const std::string& octets) {
    std::stringbuf seul(octets);
    std::ostringstream details_seul;
    conversion::verification v(&details_seul);
    conversion::verifier_rdn(seul, v);

    std::stringbuf avec_trace(octets);
    conversion::trace t;
    std::ostringstream details_avec_trace;
    conversion::verification w(&details_avec_trace);
    conversion::lire_rdn(avec_trace, t, w);
    EXPECT_EQ(details_avec_trace.str(), details_seul.str());
    EXPECT_EQ(w.bilan().nb_points, t.nb_points());
    return {v.bilan(), details_seul.str()};
}

std::string position(const std::string& coordonnees, const std::string& retrait = "\t\t") {
    return retrait + "<POSITION>" + coordonnees + "</POSITION>";
}

struct cas_route {
    const char* nom;
    std::string octets;
    std::size_t points, inexacts, ignores;
    std::string details;
    friend void PrintTo(const cas_route& c, std::ostream* os) { *os << c.nom; }
};

class Route : public testing::TestWithParam<cas_route> {};

TEST_P(Route, DonneSonBilan) {
    const cas_route& c = GetParam();
    const resultat r = verifier(c.octets);
    EXPECT_EQ(r.bilan.nb_points, c.points);
    EXPECT_EQ(r.bilan.nb_inexacts, c.inexacts);
    EXPECT_EQ(r.bilan.nb_ignores, c.ignores);
    EXPECT_EQ(r.details, c.details);
}

const std::string alt = "\t\t<ALTITUDE>1234.567</ALTITUDE>";
const std::string etape =
    "\t<ETAPE>\r\n" + position("45.123456,6.123456") + "\r\n" + alt + "\r\n\t</ETAPE>\r\n";

INSTANTIATE_TEST_SUITE_P(
    Verification, Route,
    testing::Values(
        cas_route{"vide", "", 0, 0, 0, ""},
        cas_route{"exacte_crlf", "<RANDO>\r\n" + etape + etape + "</RANDO>\r\n", 2, 0, 0, ""},
        cas_route{"exacte_lf", position("45.123456,6.123456") + "\n" + alt + "\n", 1, 0, 0, ""},
        cas_route{"ouest", position("43.600000,-1.450000") + "\n", 1, 0, 0, ""},
        // "N-8.5000000" reads back as -8.5: the column holds it whole.
        cas_route{"latitude_negative_courte", position("-8.500000,-0.000001") + "\n", 1, 0, 0, ""},
        cas_route{"guyane", "x\n" + position("5.123456,-52.123456") + "\n", 1, 1, 0,
                  "  point 1 (ligne 2) : 5.123456,-52.123456 → N5.123456,0 E0052.12345\n"},
        cas_route{"reunion", position("-21.123456,55.123456") + "\r\n", 1, 1, 0,
                  "  point 1 (ligne 1) : -21.123456,55.123456 → N-21.123450 E00,55.1234\n"},
        cas_route{"longitude_deux_chiffres", position("45.123456,10.123456") + "\n", 1, 1, 0,
                  "  point 1 (ligne 1) : 45.123456,10.123456 → N45.1234560 E0010.12345\n"},
        cas_route{"sept_decimales", position("45.1234567,6.1234567") + "\n", 1, 1, 0,
                  "  point 1 (ligne 1) : 45.1234567,6.1234567 → N45.1234560 E00,6.12345\n"},
        cas_route{"illisible", "abcPOSITION\n", 1, 1, 0, "  point 1 (ligne 1) :  → N0 E00\n"},
        cas_route{"retrait_decale",
                  "<RANDO>\n" + position("45.123456,6.123456", "\t\t\t") + "\n" + alt + "\n" +
                      position("45.123456,6.123456", "    ") + "\n",
                  0, 0, 2,
                  "  ligne 2 : point ignoré, étiquette POSITION hors des colonnes 4 à 11\n"
                  "  ligne 4 : point ignoré, étiquette POSITION hors des colonnes 4 à 11\n"},
        cas_route{"position_apres_altitude",
                  "\t\t<ALTITUDE>1</ALTITUDE><POSITION>45.123456,6.123456</POSITION>\n", 0, 0, 1,
                  "  ligne 1 : point ignoré, étiquette POSITION hors des colonnes 4 à 11\n"},
        // Every tag but the one the reader takes is a point it passes over.
        cas_route{"deux_positions_sur_une_ligne",
                  position("45.123456,6.123456") + position("45.5,6.5", "") + "\n", 1, 0, 1,
                  "  ligne 1 : point ignoré, étiquette POSITION hors des colonnes 4 à 11\n"},
        cas_route{"trois_positions_decalees",
                  "x<POSITION>1</POSITION><POSITION>2</POSITION>  <POSITION>3\n", 0, 0, 3,
                  "  ligne 1 : point ignoré, étiquette POSITION hors des colonnes 4 à 11\n"
                  "  ligne 1 : point ignoré, étiquette POSITION hors des colonnes 4 à 11\n"
                  "  ligne 1 : point ignoré, étiquette POSITION hors des colonnes 4 à 11\n"},
        // A lone CR is dropped before the columns count; Ctrl-Z cuts the line, then the text.
        cas_route{"cr_seul_et_ctrl_z",
                  position("45.123456,\r6.123456") + "\n" + position("5.1\x1a,6.1") + "\n" +
                      position("45.123456,6.123456") + "\n\x1a" + position("5.1,6.1") + "\n",
                  3, 1, 0, "  point 2 (ligne 2) : 5.1 → N5.10 E00\n"}));

// The byte tests may only ever say what the careful reading says.
TEST(FormeReguliere, NeContreditJamaisLaLectureSoignee) {
    const std::string modele = "\t\t<POSITION>45.123456,-6.123456</POSITION>";
    const std::string octets = "0123456789.,-+ <e";
    std::mt19937 hasard(20261216);
    std::size_t regulieres = 0;
    for (int essai = 0; essai < 200000; ++essai) {
        std::string ligne = modele;
        if (essai % 2 == 1) {
            ligne.erase(22, 1); // east
        }
        for (int n = hasard() % 3; n >= 0; --n) {
            const std::size_t i = 12 + hasard() % 22;
            ligne[i] = octets[hasard() % octets.size()];
        }
        ligne.resize(20 + hasard() % (ligne.size() - 19));
        if (conversion::forme_reguliere(ligne)) {
            ++regulieres;
            EXPECT_TRUE(conversion::coordonnees_conservees(ligne)) << ligne;
        }
    }
    EXPECT_GT(regulieres, 1000u);
}

} // namespace
