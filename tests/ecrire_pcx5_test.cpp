/*
 * Checks ecrire_pcx5 and ligne_trace against fixed byte layouts. An empty trace must give an exact
 * 351-byte header made of CRLF lines, with its words at set columns. Each parameterised case turns
 * one position line and one altitude into one fixed-width track line. A stream buffer that stops
 * taking bytes must make the writer throw erreur_es, and every byte it took must match the start
 * of a full write. The helpers split output on CRLF and test a word's 1-based column.
 */
#include "conversion/caracteres.hpp"
#include "conversion/ecrire_pcx5.hpp"
#include "conversion/erreur_es.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using conversion::ligne_trace;
using namespace std::string_literals;

// Splits at each CRLF and drops the separators. For "a\r\nb\r\n" it returns {"a", "b"} and debut
// ends at 6, the size, so any bytes after the last CRLF fail the check below.
std::vector<std::string> lignes_crlf(const std::string& octets) {
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    for (std::size_t fin; (fin = octets.find("\r\n", debut)) != std::string::npos;
         debut = fin + 2) {
        lignes.push_back(octets.substr(debut, fin - debut));
    }
    EXPECT_EQ(debut, octets.size()) << "octets après la dernière fin de ligne";
    return lignes;
}

// The word stands at `col`, after a space or at the line's start.
bool a_la_colonne(const std::string& ligne, const std::string& mot, std::size_t col) {
    // col is 1-based and must be at least 1: the word is compared from index col - 1, and the byte
    // at col - 2 is the one just before it.
    return ligne.compare(col - 1, mot.size(), mot) == 0 && (col == 1 || ligne[col - 2] == ' ');
}

TEST(EcrirePcx5, EnteteSeulSansPoint) {
    std::stringbuf sortie;
    conversion::ecrire_pcx5(sortie, conversion::trace{});
    const std::string octets = sortie.str();
    // 351 is the sum of the eleven line lengths listed below, 329, plus 2 CRLF bytes for each of
    // the 11 lines.
    ASSERT_EQ(octets.size(), 351u);
    EXPECT_EQ(octets.substr(0, 2), "\r\n");

    const auto lignes = lignes_crlf(octets);
    ASSERT_EQ(lignes.size(), 11u);
    const std::vector<std::size_t> longueurs{0, 26, 12, 0, 92, 104, 0, 20, 14, 0, 61};
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(lignes[i].size(), longueurs[i]) << "ligne " << i + 1;
        // No line may end in a space, so the padding stops at the last field.
        EXPECT_TRUE(lignes[i].empty() || lignes[i].back() != ' ') << "ligne " << i + 1;
    }
    EXPECT_EQ(lignes[1], "H  SOFTWARE NAME & VERSION");
    EXPECT_EQ(lignes[2], "I  PCX5 2.09");
    EXPECT_EQ(lignes[7], "H  COORDINATE SYSTEM");
    EXPECT_EQ(lignes[8], "U  LAT LON DEG");
    for (auto [mot, col] : {std::pair{"R", 4},
                            {"DATUM", 6},
                            {"IDX", 27},
                            {"DA", 31},
                            {"DF", 46},
                            {"DX", 61},
                            {"DY", 76},
                            {"DZ", 91}}) {
        EXPECT_TRUE(a_la_colonne(lignes[4], mot, col)) << mot;
    }
    EXPECT_EQ(lignes[5].substr(0, 30), "M  G WGS 84               121 ");
    for (std::size_t col : {31, 46, 61, 76, 91}) {
        // The five numeric fields start every 15 columns from 31, and each holds the same
        // 14-character zero.
        EXPECT_EQ(lignes[5].substr(col - 1, 14), "+0.000000e+000") << col;
    }
    for (auto [mot, col] : {std::pair{"LATITUDE", 4},
                            {"LONGITUDE", 16},
                            {"DATE", 28},
                            {"TIME", 38},
                            {"ALT", 47},
                            {";track", 56}}) {
        EXPECT_TRUE(a_la_colonne(lignes[10], mot, col)) << mot;
    }
}

struct cas_ligne {
    const char* nom;
    std::string position;
    std::string altitude;
    std::string attendue;
    friend void PrintTo(const cas_ligne& c, std::ostream* os) { *os << c.nom; }
};

class LigneTrace : public testing::TestWithParam<cas_ligne> {};

TEST_P(LigneTrace, ColonnesFixes) {
    const cas_ligne& c = GetParam();
    // The expected strings show the altitude copied as given after the time field, leading space
    // included. An empty altitude leaves the line ending in the separating space.
    EXPECT_EQ(ligne_trace(conversion::caracteres(c.position, 13, 31), c.altitude).texte(),
              c.attendue);
}

// Full-width position lines. The expected outputs show a positive longitude written after E and a
// negative one after W, both with three integer digits, as in E006 and W001.
const std::string est = "\t\t<POSITION>45.123456,6.123456</POSITION>";
const std::string ouest = "\t\t<POSITION>45.123456,-1.123456</POSITION>";

INSTANTIATE_TEST_SUITE_P(
    EcrirePcx5, LigneTrace,
    testing::Values(
        cas_ligne{"est_pleine_largeur", est, "1234.567",
                  "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 1234.567"},
        cas_ligne{"ouest_pleine_largeur", ouest, "1234.567",
                  "T  N45.1234560 W001.123456 01-JAN-00 00:00:00 1234.567"},
        cas_ligne{"altitude_vide", est, "", "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 "},
        cas_ligne{"onze_caracteres", "abcPOSITION", "", "T  N0 E00 01-JAN-00 00:00:00 "},
        cas_ligne{"latitude_negative", "\t\t<POSITION>-5.123456,6.123456<", " 12",
                  "T  N-5.1234560 E006.123456 01-JAN-00 00:00:00  12"},
        cas_ligne{"ouest_court", "\t\t<POSITION>45.123456,-1.12", "12",
                  "T  N45.1234560 W001.12 01-JAN-00 00:00:00 12"},
        cas_ligne{"est_court", "\t\t<POSITION>45.123456,6.1", "",
                  "T  N45.1234560 E006.1 01-JAN-00 00:00:00 "},
        cas_ligne{"sans_caractere_23", "\t\t<POSITION>45.123456,", "",
                  "T  N45.1234560 E00 01-JAN-00 00:00:00 "},
        cas_ligne{"latitude_courte", "\t\t<POSITION>45.1", "", "T  N45.10 E00 01-JAN-00 00:00:00 "},
        cas_ligne{"octets_copies",
                  "\t\t<POSITION>\xe9\0\x80"
                  "456789,\xff"
                  "1234567"s,
                  "\0\xe8"s,
                  "T  N\xe9\0\x80"
                  "4567890 E00\xff"
                  "1234567 01-JAN-00 00:00:00 \0\xe8"s}),
    [](const auto& info) { return std::string(info.param.nom); });

// Takes `limite` bytes, then reports a short write.
class sortie_limitee final : public std::stringbuf {
public:
    // limite_ is the total number of bytes the buffer will ever hold, counted over the whole
    // stream.
    explicit sortie_limitee(std::size_t limite) : limite_(limite) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // Room left before the limit. Once str() holds limite_ bytes this is 0, so xsputn takes
        // nothing and the stream sees a short write.
        const auto reste = static_cast<std::streamsize>(limite_ - str().size());
        return std::stringbuf::xsputn(s, std::min(n, reste));
    }

private:
    std::size_t limite_;
};

TEST(EcrirePcx5, UnEchecArreteLEcritureEtGardeCeQuiEstPasse) {
    conversion::trace t;
    // Five identical positions, so the full output is the header followed by five equal track
    // lines.
    for (int k = 0; k < 5; ++k) {
        t.ajouter_position(est);
    }
    std::stringbuf complet;
    // Reference output of the same trace, written to a buffer with no limit.
    conversion::ecrire_pcx5(complet, t);

    // 48 fits one track line with no altitude, 46 characters plus CRLF, so the limit falls 10
    // bytes into the second track line.
    const std::size_t limite = 351 + 48 + 10;
    sortie_limitee sortie(limite);
    try {
        conversion::ecrire_pcx5(sortie, t);
        FAIL() << "pas d'erreur";
    } catch (const conversion::erreur_es& e) {
        EXPECT_STREQ(e.what(), "Erreur E/S 5");
    }
    // The write stops at the failure, but nothing already taken is lost or changed: the limited
    // buffer holds exactly the first limite bytes of the full output.
    EXPECT_EQ(sortie.str(), complet.str().substr(0, limite));
}

} // namespace
