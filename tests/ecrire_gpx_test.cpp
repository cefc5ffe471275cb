#include "conversion/ecrire_gpx.hpp"
#include "conversion/lire_rdn.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace std::string_literals;

struct gpx {
    std::string octets;
    std::size_t ignores, altitudes_laissees;
};

gpx ecrire(const std::string& route, std::string_view nom = "r") {
    std::stringbuf source(route);
    conversion::points_gpx points;
    conversion::lire_rdn(source, nullptr, nullptr, &points);
    std::stringbuf sortie;
    conversion::ecrire_gpx(sortie, points, nom);
    return {sortie.str(), points.nb_ignores(), points.nb_altitudes_laissees()};
}

// The track's points, one line each, as the file holds them.
std::string points_de(const std::string& octets) {
    const std::size_t debut = octets.find("<trkseg>\n") + 9;
    return octets.substr(debut, octets.find("    </trkseg>") - debut);
}

std::string position(const std::string& coordonnees) {
    return "\t\t<POSITION>" + coordonnees + "</POSITION>\r\n";
}
std::string altitude(const std::string& texte) {
    return "\t\t<ALTITUDE>" + texte + "</ALTITUDE>\r\n";
}

TEST(EcrireGpx, UnFichierGpxEntier) {
    EXPECT_EQ(ecrire(position("45.123456,6.123456") + altitude("1234.567"), "Col d'été").octets,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<gpx version=\"1.1\" creator=\"rdn2pcx5\" "
              "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
              "  <trk>\n"
              "    <name>Col d&apos;été</name>\n"
              "    <trkseg>\n"
              "      <trkpt lat=\"45.123456\" lon=\"6.123456\"><ele>1234.567</ele></trkpt>\n"
              "    </trkseg>\n"
              "  </trk>\n"
              "</gpx>\n");
    // The standard input has no name to give.
    EXPECT_EQ(ecrire("", "").octets.find("<name>"), std::string::npos);
}

// Each number as the route writes it; a point whose numbers cannot be read, or lie
// outside the Earth, left out and counted.
TEST(EcrireGpx, LesPointsCommeLaRouteLesEcrit) {
    struct cas {
        const char* nom;
        std::string route, points;
        std::size_t ignores;
    };
    for (const cas& c : {
             cas{"reunion", position("-21.1234567,55.7654321") + altitude("  12.500"),
                 "      <trkpt lat=\"-21.1234567\" lon=\"55.7654321\"><ele>12.500</ele></trkpt>\n",
                 0},
             cas{"guyane_sans_altitude", position("5.123456,-52.123456"),
                 "      <trkpt lat=\"5.123456\" lon=\"-52.123456\"/>\n", 0},
             cas{"sept_decimales_est", position("45.1234567,10.1234567") + altitude("-3"),
                 "      <trkpt lat=\"45.1234567\" lon=\"10.1234567\"><ele>-3</ele></trkpt>\n", 0},
             cas{"altitude_sans_nombre",
                 position("45.1,6.1") + altitude("haut") + position("45.2,6.2") +
                     "abcALTITUDE    \n" + position("45.3,6.3") + altitude(""),
                 "      <trkpt lat=\"45.1\" lon=\"6.1\"/>\n      <trkpt lat=\"45.2\" "
                 "lon=\"6.2\"/>\n"
                 "      <trkpt lat=\"45.3\" lon=\"6.3\"/>\n",
                 0},
             cas{"la_derniere_altitude_decide",
                 position("45.1,6.1") + altitude("100") + altitude("200"),
                 "      <trkpt lat=\"45.1\" lon=\"6.1\"><ele>200</ele></trkpt>\n", 0},
             cas{"illisibles",
                 "abcPOSITION\n" + position("45.1;6.1") + position("45.1,6.1x") +
                     position("45.1,") + position("1e2,6.1") + position("++45.1,6.1"),
                 "", 6},
             // GPX's numbers carry no plus sign: the same number without it.
             cas{"signe_plus", position("+45.1,+6.1") + altitude("+15"),
                 "      <trkpt lat=\"45.1\" lon=\"6.1\"><ele>15</ele></trkpt>\n", 0},
             cas{"plus_puis_blancs", position("45.1,6.1") + altitude("+ 15 "),
                 "      <trkpt lat=\"45.1\" lon=\"6.1\"><ele>15</ele></trkpt>\n", 0},
             // Points in blocks: past the first, and a point cut with its altitude
             // line taken back from the last.
             cas{"vingt_mille_points_et_un_retire",
                 [] {
                     std::string r;
                     for (int k = 0; k < 20000; ++k) {
                         r += position("45.1,6.1") + altitude("1");
                     }
                     return r + position("45.2,6.2") + altitude(std::string(300, '9'));
                 }(),
                 [] {
                     std::string r;
                     for (int k = 0; k < 20000; ++k) {
                         r += "      <trkpt lat=\"45.1\" lon=\"6.1\"><ele>1</ele></trkpt>\n";
                     }
                     return r;
                 }(),
                 1},
             // The bounds judged on the text: 90 and -180 within, 180 written as -180,
             // the same meridian, which GPX 1.1 wants below 180.
             cas{"hors_de_la_terre",
                 position("90.5,6.1") + position("45.1,-180.000001") + position("-90,180") +
                     altitude("1") + position("90.000000000000000001,6.5") +
                     position("90.000,180.000000") + position("45.1,180.0000001"),
                 "      <trkpt lat=\"-90\" lon=\"-180\"><ele>1</ele></trkpt>\n"
                 "      <trkpt lat=\"90.000\" lon=\"-180.000000\"/>\n",
                 4},
             // A number that runs to where the reader cuts a line (256 characters)
             // would be written as another number: its point is left out.
             cas{"nombres_coupes",
                 position("45.5,6." + std::string(250, '0') + "5") +
                     position("6." + std::string(232, '0') + "123456789,6.5") +
                     position("45.5,6.5") + altitude("1" + std::string(250, '0')) +
                     position("45.6,6.6") + altitude("12"),
                 "      <trkpt lat=\"45.6\" lon=\"6.6\"><ele>12</ele></trkpt>\n", 3},
             // Both tags on one line: the point the PCX5 file keeps, with its
             // coordinates.
             cas{"deux_balises_sur_une_ligne",
                 "\t\t<POSITION>45.1,6.1</POSITION><ALTITUDE>1000.000000</ALTITUDE>\r\n",
                 "      <trkpt lat=\"45.1\" lon=\"6.1\"/>\n", 0},
             // An ignored point's altitude is no one's.
             cas{"altitude_d_un_point_ignore",
                 position("45.1,6.1") + position("x") + altitude("300"),
                 "      <trkpt lat=\"45.1\" lon=\"6.1\"/>\n", 1},
             cas{"ctrl_z", position("45.1,6.1") + "\x1a" + position("45.2,6.2"),
                 "      <trkpt lat=\"45.1\" lon=\"6.1\"/>\n", 0},
             // "+-" is no number: its minus sign is none the route gives.
             cas{"plus_moins",
                 position("45.1,+-0") + position("+-45.1,6.1") + position("45.2,6.2") +
                     altitude("+-1"),
                 "      <trkpt lat=\"45.2\" lon=\"6.2\"/>\n", 2},
         }) {
        const gpx g = ecrire(c.route);
        EXPECT_EQ(points_de(g.octets), c.points) << c.nom;
        EXPECT_EQ(g.ignores, c.ignores) << c.nom;
    }
}

// An altitude the file cannot give exactly is left out of its point and counted:
// not a number, or the last ALTITUDE line of a point saying none; a blank one is no
// altitude at all.
TEST(EcrireGpx, AltitudesLaisseesComptees) {
    struct cas {
        const char* nom;
        std::string route;
        std::size_t laissees;
    };
    for (const cas& c : {
             cas{"nombres",
                 position("45.1,6.1") + altitude("12") + position("45.2,6.2") + altitude("+15"), 0},
             cas{"pas_des_nombres",
                 position("45.1,6.1") + altitude("haut") + position("45.2,6.2") + altitude("+-1") +
                     position("45.3,6.3") + altitude("1.2.3") + position("45.4,6.4") +
                     altitude("+ -1"),
                 4},
             // Blanks after the plus sign are blanks: "+ 15" is 15.
             cas{"plus_et_blancs", position("45.1,6.1") + altitude("+ 15"), 0},
             cas{"la_derniere_decide",
                 position("45.1,6.1") + altitude("haut") + altitude("12") + position("45.2,6.2") +
                     altitude("12") + altitude("x"),
                 1},
             cas{"blanche", position("45.1,6.1") + altitude("   "), 0},
         }) {
        EXPECT_EQ(ecrire(c.route).altitudes_laissees, c.laissees) << c.nom;
    }
}

// A name as XML takes it: escaped, valid UTF-8, without what XML 1.0 forbids.
TEST(EcrireGpx, NomsEnXml) {
    struct cas {
        std::string nom, xml;
    };
    for (const cas& c : {
             cas{"Tour & lac <2>", "Tour &amp; lac &lt;2&gt;"},
             cas{"l'\"été\"", "l&apos;&quot;été&quot;"},
             cas{"a\xff"
                 "b\xc3",
                 "a\xef\xbf\xbd"
                 "b\xef\xbf\xbd"},
             cas{"\xed\xa0\x80x", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdx"},
             cas{"a\x01\x1b"
                 "b\tc\x7f",
                 "ab\tc\x7f"},
             cas{"\xef\xbf\xbe\xef\xbf\xbf"
                 "fin",
                 "fin"},
             cas{"\xf0\x9f\x97\xbb", "\xf0\x9f\x97\xbb"},
             // A parser reads a raw CR back as LF.
             cas{"cr\rnom", "cr&#13;nom"},
         }) {
        EXPECT_EQ(conversion::texte_xml(c.nom), c.xml) << c.nom;
    }
}

} // namespace
