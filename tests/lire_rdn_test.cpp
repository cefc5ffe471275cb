/*
 * Checks lire_rdn, which reads a route's lines into a conversion::trace of points numbered from 1,
 * and can also feed a verification and an observer of POSITION lines. Each point's kept position
 * and altitude text are compared with expected lines passed through gardes, the same column cut
 * the trace applies. The case table sets which lines count as tags and which columns are kept.
 * Further tests show that line ends do not matter, that a long POSITION line is cut by columns,
 * and that the trace grows past its first block.
 */
#include "conversion/ecrire_pcx5.hpp"
#include "conversion/lire_rdn.hpp"
#include "conversion/verification.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using points = std::vector<std::pair<std::string, std::string>>;

// Each point as the writer sees it: what it keeps of the POSITION line (its
// characters 13 to 31) and the altitude text.
points collecter(const std::string& octets) {
    std::stringbuf source(octets);
    conversion::trace t;
    // With no verification or observer, only the trace is filled.
    conversion::lire_rdn(source, &t);
    points p;
    for (std::size_t k = 1; k <= t.nb_points(); ++k) {
        p.emplace_back(t.point(k).position(), t.point(k).texte_altitude());
    }
    return p;
}

// The same of whole POSITION lines.
points gardes(points lignes) {
    for (auto& [position, altitude] : lignes) {
        // Characters 13 to 31 hold the value of a regular line; for pos they begin right after
        // "<POSITION>".
        position = std::string(conversion::caracteres(position, 13, 31));
    }
    return lignes;
}

// The regular lines: two tabs and a tag fill the first 12 characters, so each value begins at the
// 13th.
const std::string pos = "\t\t<POSITION>45.123456,6.123456</POSITION>";
const std::string alt = "\t\t<ALTITUDE>1234.567</ALTITUDE>";

struct cas_collecte {
    const char* nom;
    std::string octets;
    points attendus;
    friend void PrintTo(const cas_collecte& c, std::ostream* os) { *os << c.nom; }
};

class Collecte : public testing::TestWithParam<cas_collecte> {};

TEST_P(Collecte, DonneLesPoints) {
    EXPECT_EQ(collecter(GetParam().octets), gardes(GetParam().attendus));
}

// An observer of the same reading sees one POSITION line for each point, in order,
// the one the point was taken from.
TEST_P(Collecte, MontreChaqueLignePositionALObservateur) {
    // Keeps a copy of every line the reader passes to position().
    struct lignes_vues : conversion::observateur_positions {
        std::vector<std::string> lignes;
        void position(std::string_view ligne) override { lignes.emplace_back(ligne); }
    } vues;
    std::stringbuf source(GetParam().octets);
    conversion::trace t;
    conversion::verification v;
    conversion::lire_rdn(source, &t, &v, &vues);
    // Asserted first, since the loop below indexes the lines by point.
    ASSERT_EQ(vues.lignes.size(), t.nb_points());
    points p;
    for (std::size_t k = 1; k <= t.nb_points(); ++k) {
        // Observed lines are counted from 0, points from 1.
        p.emplace_back(vues.lignes[k - 1], t.point(k).texte_altitude());
    }
    // Both sides go through gardes, so only the kept columns of the observed lines are compared.
    EXPECT_EQ(gardes(p), gardes(GetParam().attendus));
}

// What the cases set down: a POSITION line has the tag in capitals from its 4th character and at
// least 11 characters. An ALTITUDE line after a POSITION gives up to 8 characters from the 13th,
// and the last such line wins even when empty. An ALTITUDE before any POSITION is ignored, CRs are
// removed before columns are counted, and a Ctrl-Z drops the rest of its line. Values are taken by
// column, not up to the closing tag: "123.567</ALTITUDE>" gives "123.567<".
INSTANTIATE_TEST_SUITE_P(
    LireRdn, Collecte,
    testing::Values(
        cas_collecte{"fichier_vide", "", {}},
        cas_collecte{"autres_lignes", "<RANDO>\r\n\t<ETAPE>\r\n\t</ETAPE>\r\n", {}},
        cas_collecte{"etape_ign",
                     "\t<ETAPE>\r\n" + pos + "\r\n" + alt + "\r\n\t</ETAPE>\r\n",
                     {{pos, "1234.567"}}},
        cas_collecte{"onze_caracteres", "abcPOSITION\n", {{"abcPOSITION", ""}}},
        cas_collecte{"dix_caracteres", "abcPOSITIO\n", {}},
        cas_collecte{"minuscules", "abcposition 45\n", {}},
        cas_collecte{"etiquette_prolongee", "abcPOSITIONS 1\n", {{"abcPOSITIONS 1", ""}}},
        cas_collecte{"etiquette_decalee", "abPOSITION 45\n", {}},
        cas_collecte{"sans_altitude", pos + "\n" + pos + "\n", {{pos, ""}, {pos, ""}}},
        cas_collecte{"deux_altitudes",
                     pos + "\nabcALTITUDE 11111111\nabcALTITUDE 22222222\n",
                     {{pos, "22222222"}}},
        cas_collecte{"altitude_vide_remplace", pos + "\n" + alt + "\nabcALTITUDE \n", {{pos, ""}}},
        cas_collecte{"altitude_espaces", pos + "\nabcALTITUDE    12   \n", {{pos, "   12   "}}},
        cas_collecte{"altitude_courte", pos + "\nabcALTITUDE 12\n", {{pos, "12"}}},
        cas_collecte{"altitude_avant_position", alt + "\n" + pos + "\n", {{pos, ""}}},
        cas_collecte{"cr_ote_avant_les_colonnes", "\t\t\r<POSITION>1\n", {{"\t\t<POSITION>1", ""}}},
        cas_collecte{"derniere_ligne_sans_fin", pos + "\r\n" + alt, {{pos, "1234.567"}}},
        cas_collecte{"ctrl_z_final", pos + "\r\n\x1a", {{pos, ""}}},
        cas_collecte{"ctrl_z_dans_position",
                     "abcPOSITION 45\x1a"
                     "99\r\n" +
                         alt + "\n",
                     {{"abcPOSITION 45", "1234.567"}}},
        cas_collecte{
            "octets_copies", "\0\x80\xffPOSITION\xe9\0\n"s, {{"\0\x80\xffPOSITION\xe9\0"s, ""}}},
        // Tag lines that end at the tag or just after it, and lines about as long as
        // the regular ones: nothing looks past a line's end.
        cas_collecte{"altitude_de_onze", pos + "\n" + alt + "\n\t\t<ALTITUDE", {{pos, ""}}},
        cas_collecte{"altitude_de_douze", pos + "\n\t\t<ALTITUDE>\n", {{pos, ""}}},
        cas_collecte{"altitude_de_treize", pos + "\n\t\t<ALTITUDE>1\n", {{pos, "1"}}},
        cas_collecte{"altitude_de_trente",
                     pos + "\n\t\t<ALTITUDE>123.567</ALTITUDE>\n",
                     {{pos, "123.567<"}}},
        cas_collecte{"altitude_de_trente_deux",
                     pos + "\n\t\t<ALTITUDE>12345.678</ALTITUDE>",
                     {{pos, "12345.67"}}},
        cas_collecte{
            "altitude_position_courte", pos + "\n\t\t<ALTITUDE><POSITION>\n", {{pos, "<POSITIO"}}},
        cas_collecte{"position_de_onze", "\t\t<POSITION", {{"\t\t<POSITION", ""}}},
        cas_collecte{
            "position_de_douze", "\t\t<POSITION>\n" + alt, {{"\t\t<POSITION>", "1234.567"}}},
        cas_collecte{"position_de_treize", "\t\t<POSITION>4\n", {{"\t\t<POSITION>4", ""}}},
        cas_collecte{"position_de_trente",
                     "\t\t<POSITION>45.123456,6.123456\n",
                     {{"\t\t<POSITION>45.123456,6.123456", ""}}},
        cas_collecte{"position_de_trente_et_un",
                     "\t\t<POSITION>45.123456,-6.123456",
                     {{"\t\t<POSITION>45.123456,-6.123456", ""}}},
        cas_collecte{"position_de_trente_deux",
                     "\t\t<POSITION>45.123456,-6.1234567\n",
                     {{"\t\t<POSITION>45.123456,-6.1234567", ""}}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(LireRdn, FinsDeLigneSansEffetSurLaTrace) {
    const std::string lf = pos + "\n" + alt + "\n" + pos + "\n";
    const std::string cr_lf = pos + "\r\n" + alt + "\r\n" + pos + "\r\n";
    const std::string melange = pos + "\r\n" + alt + "\n" + pos + "\r\n";
    EXPECT_EQ(collecter(lf), collecter(cr_lf));
    EXPECT_EQ(collecter(lf), collecter(melange));
}

// A long POSITION line gives the track line its columns give.
TEST(LireRdn, LongueLignePosition) {
    // Only characters 13 to 31 are kept, "45.123456,-6.777777", so the 700 sevens beyond the sixth
    // decimal never reach the written longitude.
    std::stringbuf source("\t\t<POSITION>45.123456,-6." + std::string(700, '7') + "\n");
    conversion::trace t;
    conversion::lire_rdn(source, &t);
    std::stringbuf sortie;
    conversion::ecrire_pcx5(sortie, t);
    // Compares the output from byte 351 on, where the expected track line stands; its W006.777777
    // comes from the kept columns.
    EXPECT_EQ(sortie.str().substr(351), "T  N45.1234560 W006.777777 01-JAN-00 00:00:00 \r\n");
}

// The track grows a block at a time: nothing is dropped at a block's edge.
TEST(LireRdn, AuDelaDeLaCapaciteDeDepart) {
    // Exactly one full block, then three blocks and one point into a fourth, where a loss at an
    // edge would show.
    for (std::size_t n :
         {conversion::trace::points_par_bloc, 3 * conversion::trace::points_par_bloc + 1}) {
        std::string octets;
        for (std::size_t k = 1; k <= n; ++k) {
            // Three characters before each tag and a space after it put the value at the 13th
            // character, so point k's position text is k and its altitude text k % 7.
            octets += "abcPOSITION " + std::to_string(k) + "\r\nabcALTITUDE " +
                      std::to_string(k % 7) + "\r\n";
        }
        std::stringbuf source(octets);
        conversion::trace t;
        conversion::lire_rdn(source, &t);
        ASSERT_EQ(t.nb_points(), n);
        // The first and last points show that nothing was dropped or shifted across the blocks.
        EXPECT_EQ(t.point(1).position(), "1");
        EXPECT_EQ(t.point(n).position(), std::to_string(n));
        EXPECT_EQ(t.point(n).texte_altitude(), std::to_string(n % 7));
    }
}

} // namespace
