#include "conversion/ligne_trace.hpp"
#include "conversion/lire_rdn.hpp"
#include "conversion/nombres.hpp"
#include "conversion/verification.hpp"
#include "tests/reference_lignes.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace {

using conversion::bilan_verification;

struct resultat {
    bilan_verification bilan;
    std::string details;
};

// Each finding noted as one line: "  point K (ligne L) : ROUTE → PCX5" for an
// inexact point, "  point K (ligne L) : sans altitude", "  ligne L : ignoré après K"
// for a tag the reader passes over.
struct constats_notes final : conversion::observateur_constats {
    std::string texte;
    void constater(const conversion::constat& c) override {
        if (c.quoi == conversion::constat::genre::inexact) {
            texte += "  point " + std::to_string(c.point) + " (ligne " + std::to_string(c.ligne) +
                     ") : " + std::string(c.route) + " → " + std::string(c.pcx5) + "\n";
        } else if (c.quoi == conversion::constat::genre::altitude) {
            texte += "  point " + std::to_string(c.point) + " (ligne " + std::to_string(c.ligne) +
                     ") : altitude " + std::string(c.route) + " lue " + std::string(c.pcx5) + "\n";
        } else if (c.quoi == conversion::constat::genre::sans_altitude) {
            EXPECT_TRUE(c.route.empty() && c.pcx5.empty());
            texte += "  point " + std::to_string(c.point) + " (ligne " + std::to_string(c.ligne) +
                     ") : sans altitude\n";
        } else {
            EXPECT_TRUE(c.route.empty() && c.pcx5.empty());
            texte += "  ligne " + std::to_string(c.ligne) + " : ignoré après " +
                     std::to_string(c.point) + "\n";
        }
    }
};

// The check alone, then beside a conversion's reading: both must agree.
resultat verifier(const std::string& octets) {
    std::stringbuf seul(octets);
    constats_notes details_seul;
    conversion::verification v(&details_seul);
    conversion::lire_rdn(seul, nullptr, &v);

    std::stringbuf avec_trace(octets);
    conversion::trace t;
    constats_notes details_avec_trace;
    conversion::verification w(&details_avec_trace);
    conversion::lire_rdn(avec_trace, &t, &w);
    EXPECT_EQ(details_avec_trace.texte, details_seul.texte);
    EXPECT_EQ(w.bilan().nb_points, t.nb_points());
    return {v.bilan(), details_seul.texte};
}

std::string position(const std::string& coordonnees, const std::string& retrait = "\t\t") {
    return retrait + "<POSITION>" + coordonnees + "</POSITION>";
}

struct cas_route {
    const char* nom;
    std::string octets;
    std::size_t points, inexacts, ignores;
    std::string details;
    std::size_t sans_altitude = 0;
    std::size_t altitudes_fausses = 0;
    friend void PrintTo(const cas_route& c, std::ostream* os) { *os << c.nom; }
};

class Route : public testing::TestWithParam<cas_route> {};

TEST_P(Route, DonneSonBilan) {
    const cas_route& c = GetParam();
    const resultat r = verifier(c.octets);
    EXPECT_EQ(r.bilan.nb_points, c.points);
    EXPECT_EQ(r.bilan.nb_inexacts, c.inexacts);
    EXPECT_EQ(r.bilan.nb_ignores, c.ignores);
    EXPECT_EQ(r.bilan.nb_sans_altitude, c.sans_altitude);
    EXPECT_EQ(r.bilan.nb_altitudes_fausses, c.altitudes_fausses);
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
        cas_route{"ouest", position("43.600000,-1.450000") + "\n" + alt, 1, 0, 0, ""},
        // "N-8.5000000": a PCX5 reader takes the hemisphere from the letter and
        // passes over the minus sign, the point 17 degrees north of where it is.
        cas_route{"latitude_negative_courte", position("-8.500000,-0.000001") + "\n" + alt, 1, 1, 0,
                  "  point 1 (ligne 1) : -8.500000,-0.000001 → N-8.5000000 W000.000001\n"},
        cas_route{"guyane", "x\n" + position("5.123456,-52.123456") + "\n" + alt, 1, 1, 0,
                  "  point 1 (ligne 2) : 5.123456,-52.123456 → N5.123456,0 E0052.12345\n"},
        cas_route{"reunion", position("-21.123456,55.123456") + "\r\n" + alt, 1, 1, 0,
                  "  point 1 (ligne 1) : -21.123456,55.123456 → N-21.123450 E00,55.1234\n"},
        cas_route{"longitude_deux_chiffres", position("45.123456,10.123456") + "\n" + alt, 1, 1, 0,
                  "  point 1 (ligne 1) : 45.123456,10.123456 → N45.1234560 E0010.12345\n"},
        cas_route{"sept_decimales", position("45.1234567,6.1234567") + "\n" + alt, 1, 1, 0,
                  "  point 1 (ligne 1) : 45.1234567,6.1234567 → N45.1234560 E00,6.12345\n"},
        cas_route{"illisible", "abcPOSITION\n", 1, 1, 0,
                  "  point 1 (ligne 1) :  → N0 E00\n  point 1 (ligne 1) : sans altitude\n", 1},
        // A track line needs its altitude field: a PCX5 reader refuses one of five.
        cas_route{"sans_altitude",
                  position("45.123456,6.123456") + "\n" + position("45.123456,6.123456") + "\n" +
                      alt,
                  2, 0, 0, "  point 1 (ligne 1) : sans altitude\n", 1},
        cas_route{"altitude_blanche",
                  position("45.123456,6.123456") + "\n\t\t<ALTITUDE>        </ALTITUDE>\n", 1, 0, 0,
                  "  point 1 (ligne 1) : sans altitude\n", 1},
        cas_route{"altitude_courte", position("45.123456,6.123456") + "\n\t\t<ALTITUDE\n", 1, 0, 0,
                  "  point 1 (ligne 1) : sans altitude\n", 1},
        cas_route{"derniere_altitude_blanche",
                  position("45.123456,6.123456") + "\n" + alt + "\nabcALTITUDE \t \n", 1, 0, 0,
                  "  point 1 (ligne 1) : sans altitude\n", 1},
        cas_route{"altitude_apres_une_blanche",
                  position("45.123456,6.123456") + "\nabcALTITUDE  \n" + alt + "\n", 1, 0, 0, ""},
        // A closing tag in the altitude's columns is a field of its own, which the
        // reader reads as 0 m.
        cas_route{"altitude_sans_nombre",
                  position("45.123456,6.123456") + "\n\t\t<ALTITUDE></ALTITUDE>\n", 1, 0, 0,
                  "  point 1 (ligne 1) : altitude  lue </ALTITU\n", 0, 1},
        cas_route{"retrait_decale",
                  "<RANDO>\n" + position("45.123456,6.123456", "\t\t\t") + "\n" + alt + "\n" +
                      position("45.123456,6.123456", "    ") + "\n",
                  0, 0, 2,
                  "  ligne 2 : ignoré après 0\n"
                  "  ligne 4 : ignoré après 0\n"},
        cas_route{"position_apres_altitude",
                  "\t\t<ALTITUDE>1</ALTITUDE><POSITION>45.123456,6.123456</POSITION>\n", 0, 0, 1,
                  "  ligne 1 : ignoré après 0\n"},
        // Every tag but the one the reader takes is a point it passes over.
        cas_route{"deux_positions_sur_une_ligne",
                  position("45.123456,6.123456") + position("45.5,6.5", "") + "\n" + alt, 1, 0, 1,
                  "  ligne 1 : ignoré après 1\n"},
        cas_route{"trois_positions_decalees",
                  "x<POSITION>1</POSITION><POSITION>2</POSITION>  <POSITION>3\n", 0, 0, 3,
                  "  ligne 1 : ignoré après 0\n"
                  "  ligne 1 : ignoré après 0\n"
                  "  ligne 1 : ignoré après 0\n"},
        // A lone CR is dropped before the columns count; Ctrl-Z cuts the line, then the text.
        cas_route{"cr_seul_et_ctrl_z",
                  position("45.123456,\r6.123456") + "\n" + position("5.1\x1a,6.1") + "\n" +
                      position("45.123456,6.123456") + "\n\x1a" + position("5.1,6.1") + "\n",
                  3, 1, 0,
                  "  point 1 (ligne 1) : sans altitude\n  point 2 (ligne 2) : 5.1 → N5.10 E00\n"
                  "  point 2 (ligne 2) : sans altitude\n  point 3 (ligne 3) : sans altitude\n",
                  3}));

// Lines that end at their tag or just after it, and lines about as long as the
// regular ones, each handed over in a buffer of its own size: nothing looks past a
// line's end, which AddressSanitizer would report.
TEST(Verification, LignesCourtesLuesDansLeursBornes) {
    struct cas {
        std::string ligne;
        std::size_t points, inexacts, ignores;
    };
    for (const cas& c : {
             cas{"\t\t<ALTITUDE", 0, 0, 0},
             cas{"\t\t<ALTITUDE>", 0, 0, 0},
             cas{"\t\t<ALTITUDE>1", 0, 0, 0},
             cas{"abcALTITUDE", 0, 0, 0},
             cas{"\t\t<ALTITUDE><POSITION>", 0, 0, 1},
             cas{"\t\t<ALTITUDE>123.567</ALTITUDE>", 0, 0, 0},
             cas{"\t\t<ALTITUDE>1234.567</ALTITUDE>", 0, 0, 0},
             cas{"\t<ALTITUDE><POSITION></ALTITUDE>", 0, 0, 1},
             cas{"\t\t<POSITION", 1, 1, 0},
             cas{"\t\t<POSITION>", 1, 1, 0},
             cas{"\t\t<POSITION>4", 1, 1, 0},
             cas{"x<POSITION>", 0, 0, 1},
             cas{"\t\t<POSITION>45.123456,6.123456", 1, 0, 0},
             cas{"\t\t<POSITION>45.123456,-6.123456", 1, 0, 0},
             cas{"\t\t<POSITION>45.123456,-6.1234567", 1, 1, 0},
         }) {
        const std::unique_ptr<char[]> octets(new char[c.ligne.size()]);
        c.ligne.copy(octets.get(), c.ligne.size());
        const std::string_view ligne(octets.get(), c.ligne.size());
        constats_notes notes;
        conversion::verification v(&notes);
        const std::string_view etiquette = conversion::caracteres(ligne, 4, 11);
        if (etiquette == "POSITION") {
            v.position(ligne);
        } else {
            v.autre(ligne, etiquette == "ALTITUDE");
        }
        EXPECT_EQ(v.bilan().nb_points, c.points) << c.ligne;
        EXPECT_EQ(v.bilan().nb_inexacts, c.inexacts) << c.ligne;
        EXPECT_EQ(v.bilan().nb_ignores, c.ignores) << c.ligne;
    }
}

// The one decimal reader of every build gives what the standard library's gives:
// the same double up to 15 significant digits, and within a few units of the last
// place beyond; the rest of the text is left.
TEST(LireDecimal, CommeLaBibliothequeStandard) {
    struct cas {
        std::string texte;
        bool lu;
        std::size_t reste;
    };
    for (const cas& c : {
             cas{"45.123456,6.1", true, 4},
             cas{"-21.1234567<", true, 1},
             cas{"0", true, 0},
             cas{"-0.5", true, 0},
             cas{"7.", true, 0},
             cas{".25x", true, 1},
             cas{"000123.4500", true, 0},
             cas{"0.0000000000000000000000012345", true, 0},
             cas{"123456789012345678901234.5", true, 0},
             cas{"1.2345678901234567890123", true, 0},
             cas{"", false, 0},
             cas{"-", false, 1},
             cas{".", false, 1},
             cas{"+1", false, 2},
             cas{"x1", false, 2},
             cas{"--1", false, 3},
             cas{"1e5", true, 2},
         }) {
        std::string_view texte = c.texte;
        const std::optional<double> v = conversion::lire_decimal(texte);
        ASSERT_EQ(v.has_value(), c.lu) << c.texte;
        EXPECT_EQ(texte.size(), c.lu ? c.reste : c.texte.size()) << c.texte;
        if (c.lu) {
            double attendu = 0;
            std::from_chars(c.texte.data(), c.texte.data() + c.texte.size(), attendu,
                            std::chars_format::fixed);
            EXPECT_NEAR(*v, attendu, std::fabs(attendu) * 1e-15) << c.texte;
        }
    }
    std::mt19937_64 hasard(20261217);
    for (int essai = 0; essai < 100000; ++essai) {
        const int decimales = static_cast<int>(hasard() % 10);
        const auto entier = static_cast<long long>(hasard() % 1000000) - 500000;
        std::string texte = std::to_string(entier / (decimales > 0 ? 1000 : 1));
        if (decimales > 0) {
            std::string fraction = std::to_string(hasard() % 1000000000);
            texte += '.' + fraction.substr(0, static_cast<std::size_t>(decimales));
        }
        double attendu = 0;
        std::from_chars(texte.data(), texte.data() + texte.size(), attendu,
                        std::chars_format::fixed);
        std::string_view vue = texte;
        const std::optional<double> v = conversion::lire_decimal(vue);
        ASSERT_TRUE(v) << texte;
        EXPECT_EQ(*v, attendu) << texte;
    }
}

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

// The check against a PCX5 reader's reading of each track line: split at blanks,
// the hemisphere from each word's letter (a minus sign after it passed over), six
// words wanted or the whole file refused, the altitude word read whole as a number
// or as 0. Each row: the route's lines, the track line the writer makes, what the
// reader reads of it, and the verdict.
TEST(Verification, CommeUnLecteurPCX5) {
    using genre = conversion::constat::genre;
    struct cas {
        std::string position, altitude; // the route's two lines; no ALTITUDE line when empty
        std::string ligne_pcx5;         // the track line, byte for byte
        const char* lu;                 // what the reader gets from it
        std::vector<genre> verdict;     // the findings, none when exact
    };
    const std::vector<cas> table{
        {"-53.58530,78.25153",
         "1234.567890",
         "T  N-53.585300 E0078.25153 01-JAN-00 00:00:00 1234.567",
         "53.5853 N, 78.25153 E, 1234.567 m",
         {genre::inexact}},
        {"-8.500000,-0.000001",
         "",
         "T  N-8.5000000 W000.000001 01-JAN-00 00:00:00 ",
         "le fichier entier refusé (cinq mots)",
         {genre::inexact, genre::sans_altitude}},
        {"45.123456,6.123456",
         "929",
         "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 929</ALT",
         "0 m",
         {genre::altitude}},
        {"45.123456,6.123456",
         "186.9",
         "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 186.9</A",
         "0 m",
         {genre::altitude}},
        {"45.123456,6.123456",
         "60.000",
         "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 60.000</",
         "0 m",
         {genre::altitude}},
        {"45.123456,6.123456",
         "-12.5",
         "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 -12.5</A",
         "0 m",
         {genre::altitude}},
        {"45.123456,6.123456",
         "+15.000000",
         "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 +15.0000",
         "15 m",
         {}},
        {"45.123456,6.123456",
         "1234.567890",
         "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 1234.567",
         "1234.567 m, à la précision de la colonne",
         {}},
        {"45.123456,6.123456",
         "  12.500",
         "T  N45.1234560 E006.123456 01-JAN-00 00:00:00   12.500",
         "12.5 m",
         {}},
        {"45.123456,6.123456",
         "123456789",
         "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 12345678",
         "12345678 m, dix fois trop bas",
         {genre::altitude}},
        // At exactly 5e-7, on the decimal texts: both sides of the edge alike.
        {"50.038924,2.6475545",
         "1234.567",
         "T  N50.0389240 E002.647554 01-JAN-00 00:00:00 1234.567",
         "2.647554 E, à 5e-7 près",
         {}},
        {"13.669623,4.7308255",
         "1234.567",
         "T  N13.6696230 E004.730825 01-JAN-00 00:00:00 1234.567",
         "4.730825 E, à 5e-7 près",
         {}},
        {"13.669623,4.7308256",
         "1234.567",
         "T  N13.6696230 E004.730825 01-JAN-00 00:00:00 1234.567",
         "4.730825 E, à 6e-7",
         {genre::inexact}},
        {"45.123456,6.123456",
         "",
         "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 ",
         "le fichier entier refusé (cinq mots)",
         {genre::sans_altitude}},
        // Blanks inside a column: more words, each where the reader takes it by
        // position; the route's own number is none either.
        {"45.664261,6.37 394",
         "331.0000",
         "T  N45.6642610 E006.37 394 01-JAN-00 00:00:00 331.0000",
         "6.37 E, 0 m (le mot 6 est l'heure)",
         {genre::inexact, genre::altitude}},
        {"45.66\t4261,6.373940",
         "331.0000",
         "T  N45.66\t4260 E00,6.37394 01-JAN-00 00:00:00 331.0000",
         "45.66 N, pas de longitude (le mot 3 est 4260), 0 m",
         {genre::inexact, genre::altitude}},
        {"45.664261,6.373940",
         "33 1.000",
         "T  N45.6642610 E006.373940 01-JAN-00 00:00:00 33 1.000",
         "33 m",
         {genre::altitude}},
        {"45.664261,6.373940",
         "331\t.000",
         "T  N45.6642610 E006.373940 01-JAN-00 00:00:00 331\t.000",
         "331 m, le reste passé",
         {genre::altitude}},
        {"45.123456,6.123456 ",
         "1234.567",
         "T  N45.1234560 E006.123456 01-JAN-00 00:00:00 1234.567",
         "la route elle-même sans nombre avant sa balise",
         {genre::inexact}},
    };
    for (const cas& c : table) {
        std::string route = position(c.position) + "\n";
        if (!c.altitude.empty()) {
            route += "\t\t<ALTITUDE>" + c.altitude + "</ALTITUDE>\n";
        }
        std::stringbuf octets(route);
        conversion::trace t;
        struct genres final : conversion::observateur_constats {
            std::vector<genre> vus;
            void constater(const conversion::constat& k) override { vus.push_back(k.quoi); }
        } constats;
        conversion::verification v(&constats);
        conversion::lire_rdn(octets, &t, &v);
        ASSERT_EQ(t.nb_points(), 1u) << c.position;
        EXPECT_EQ(
            conversion::ligne_trace(t.point(1).position(), t.point(1).texte_altitude()).texte(),
            c.ligne_pcx5)
            << c.position << " " << c.altitude;
        EXPECT_EQ(constats.vus, c.verdict) << c.position << " " << c.altitude << " : " << c.lu;
        EXPECT_EQ(v.bilan().exact(), c.verdict.empty()) << c.position << " " << c.altitude;
    }
}

// Lines a fuzzer found the check called exact while a real reader misread them:
// blanks and tabs inside a column, signs, cut numbers. Over routes made of such
// lines, every point the reader's own rule (tests/reference_lignes.hpp) gets wrong
// has a finding of the check's.
TEST(Verification, AucunPointMalLuNEstDitExact) {
    const std::string octets = "0123456789.,-+ \t<";
    std::mt19937 hasard(20261218);
    std::size_t mal_lus = 0;
    for (int essai = 0; essai < 20000; ++essai) {
        std::string route;
        const int n = 1 + static_cast<int>(hasard() % 4);
        for (int k = 0; k < n; ++k) {
            std::string p = "\t\t<POSITION>45.664261,6.373940</POSITION>";
            std::string a = "\t\t<ALTITUDE>331.0000</ALTITUDE>";
            for (std::string* l : {&p, &a}) {
                for (int m = static_cast<int>(hasard() % 3); m > 0; --m) {
                    const std::size_t i = 12 + hasard() % (l->size() - 12);
                    if (hasard() % 2 == 0) {
                        (*l)[i] = octets[hasard() % octets.size()];
                    } else {
                        l->insert(i, 1, octets[hasard() % octets.size()]);
                    }
                }
            }
            route += p + "\n" + (hasard() % 8 == 0 ? std::string() : a + "\n");
        }
        struct points final : conversion::observateur_constats {
            std::set<std::size_t> vus;
            void constater(const conversion::constat& c) override { vus.insert(c.point); }
        } constats;
        conversion::verification v(&constats);
        std::stringbuf source(route);
        conversion::lire_rdn(source, nullptr, &v);
        for (const std::size_t k : reference::points_mal_lus(route)) {
            ++mal_lus;
            EXPECT_TRUE(constats.vus.count(k)) << "point " << k << " de :\n" << route;
        }
    }
    EXPECT_GT(mal_lus, 5000u);
}

} // namespace
