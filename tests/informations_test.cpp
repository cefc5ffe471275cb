/*
 * Tests what conversion learns of a route's own INFORMATIONS: the announced count of steps and the
 * description. It also checks how the check and each output format report a count that disagrees
 * with the points, and where the description ends up. Routes are built in memory by etape and
 * route. lire runs only the check and returns its informations, while convertir runs the full
 * conversion through an in-memory source and target and keeps the report and the output bytes.
 */
#include "conversion/convertir.hpp"
#include "conversion/formats.hpp"
#include "conversion/informations.hpp"
#include "conversion/lire_rdn.hpp"
#include "conversion/textes.hpp"
#include "conversion/verification.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace std::string_literals;

// One step block; the altitude is fixed, so only the coordinates differ between points.
std::string etape(const std::string& coordonnees) {
    return "\t<ETAPE>\r\n\t\t<POSITION>" + coordonnees +
           "</POSITION>\r\n\t\t<ALTITUDE>1000.000</ALTITUDE>\r\n\t</ETAPE>\r\n";
}

std::string route(const std::string& informations, int points = 2) {
    std::string r = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<RANDO>\r\n" + informations;
    for (int k = 0; k < points; ++k) {
        char coordonnees[32];
        std::snprintf(coordonnees, sizeof coordonnees, "45.%06d,6.100000", k);
        r += etape(coordonnees);
    }
    return r + "</RANDO>\r\n";
}

// Reading with no trace and only a check, the informations are what the check gathered as the
// bytes went by.
conversion::informations_route lire(const std::string& octets) {
    std::stringbuf source(octets);
    conversion::verification v;
    conversion::lire_rdn(source, nullptr, &v);
    return v.informations();
}

// What a route says of itself, read as its XML means it: the bytes of code page
// 1252 as characters, its escapes and CDATA read, the first tag of each kind.
TEST(Informations, CeQueLaRouteDitDElleMeme) {
    using conversion::informations_route;
    // One 70,000-byte line, longer than the reader keeps; its case expects longueur_gardee minus
    // 13 characters, 13 being the length of "<DESCRIPTION>" that opens the same line.
    const std::string longue_ligne(70000, 'a');
    // 71 lines of 1000 'a' joined by 70 newlines make 71,070 bytes, cut at description_max with
    // the newlines counted in.
    std::string longues_lignes(1000, 'a');
    for (int k = 0; k < 70; ++k) {
        longues_lignes += "\n" + std::string(1000, 'a');
    }
    // nb_etapes is empty when no count was read, when the tag is left unclosed, or when the digits
    // carry a sign or letters; a count past what size_t holds reads as its maximum.
    struct cas {
        const char* nom;
        std::string informations;
        std::optional<std::size_t> nb_etapes;
        std::string description;
    } cas[] = {
        {"aucune", "", std::nullopt, ""},
        {"en bloc",
         "\t<INFORMATIONS>\r\n\t\t<NB_ETAPES>2</NB_ETAPES>\r\n"
         "\t\t<DESCRIPTION>Boucle du lac</DESCRIPTION>\r\n\t</INFORMATIONS>\r\n",
         2, "Boucle du lac"},
        {"sur une ligne",
         "\t<INFORMATIONS><NB_ETAPES> 12 </NB_ETAPES><DESCRIPTION>x</DESCRIPTION>"
         "</INFORMATIONS>\r\n",
         12, "x"},
        {"code page 1252",
         "<DESCRIPTION>\xc9t\xe9 \x80 l\x92"
         "abri \x85 \x81</DESCRIPTION>\n",
         std::nullopt, "Été € l’abri … \xef\xbf\xbd"},
        {"échappements XML",
         "<DESCRIPTION>A &amp; B &lt;C&gt; &#233;&#xE9; &quot;&apos; &nbsp; &#0; &#xD800;"
         "</DESCRIPTION>\n",
         std::nullopt, "A & B <C> éé \"' &nbsp; \ufffd \ufffd"},
        {"CDATA", "<DESCRIPTION><![CDATA[a &amp; <b>]]></DESCRIPTION>\n", std::nullopt,
         "a &amp; <b>"},
        {"sur plusieurs lignes",
         "\t\t<DESCRIPTION>  D\xe9part au parking,\r\n  puis le col.\r\n</DESCRIPTION>\r\n",
         std::nullopt, "D\xc3\xa9part au parking,\n  puis le col."},
        {"la première compte",
         "<NB_ETAPES>2</NB_ETAPES>\n<NB_ETAPES>9</NB_ETAPES>\n"
         "<DESCRIPTION>un</DESCRIPTION>\n<DESCRIPTION>deux</DESCRIPTION>\n",
         2, "un"},
        {"pas un nombre", "<NB_ETAPES>2a</NB_ETAPES>\n<NB_ETAPES>3</NB_ETAPES>\n", std::nullopt,
         ""},
        {"sans fermeture", "<NB_ETAPES>2\n", std::nullopt, ""},
        {"dans une autre ligne", "<NOM>x<DESCRIPTION>non</DESCRIPTION></NOM>\n", std::nullopt, ""},
        {"trop longue", "<DESCRIPTION>" + longues_lignes + "</DESCRIPTION>\n", std::nullopt,
         longues_lignes.substr(0, informations_route::description_max) + "\u2026"},
        // References as XML 1.0 reads them: leading zeros, and no character XML
        // refuses; no control character but tab and line ends, whatever wrote it.
        {"références et contrôles",
         "<DESCRIPTION>&#1;&#x110000;&#x0000000041;&#0065;a\x01"
         "b\x1b"s +
             '\0' + "c\td</DESCRIPTION>\n",
         std::nullopt, "\ufffd\ufffdAAabc\td"},
        // Left open, it never reads on into the route's structure or its points, and
        // says it was cut.
        {"laissée ouverte", "\t\t<DESCRIPTION>Tour du lac\r\n\t</INFORMATIONS>\r\n", std::nullopt,
         "Tour du lac\u2026"},
        {"laissée ouverte avant les étapes", "\t\t<DESCRIPTION>Tour du lac\r\n  et son col\r\n",
         std::nullopt, "Tour du lac\n  et son col\u2026"},
        {"coupée par Ctrl-Z", "<DESCRIPTION>Tour du lac\x1a</DESCRIPTION>\n", std::nullopt,
         "Tour du lac\u2026"},
        {"blancs devant", "<DESCRIPTION>" + std::string(100000, '\n') + "  texte</DESCRIPTION>\n",
         std::nullopt, "texte"},
        {"coupée avant un échappement",
         "<DESCRIPTION>\n" + std::string(informations_route::description_max - 4, 'a') +
             "&#x1F600;</DESCRIPTION>\n",
         std::nullopt, std::string(informations_route::description_max - 4, 'a') + "\u2026"},
        {"compte signé", "<NB_ETAPES>+4</NB_ETAPES>\n", std::nullopt, ""},
        {"compte trop grand", "<NB_ETAPES>1000000000000000000000000000000</NB_ETAPES>\n",
         std::numeric_limits<std::size_t>::max(), ""},
        // What the reader did not keep of the line is not guessed.
        {"ligne plus longue que ce qui est lu",
         "<DESCRIPTION>" + longue_ligne + "\nsuite</DESCRIPTION>\n", std::nullopt,
         std::string(informations_route::longueur_gardee - 13, 'a') + "\u2026"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case wraps its informations in a two-point route and reads it with the check alone.
        const conversion::informations_route i = lire(route(c.informations));
        EXPECT_EQ(i.nb_etapes(), c.nb_etapes);
        const std::string d = i.description();
        // Only the size and the first 80 bytes are printed on failure, as some descriptions here
        // run to tens of kilobytes.
        EXPECT_TRUE(d == c.description) << d.size() << " octets : " << d.substr(0, 80);
    }
}

// Gathers findings as "ligne N : text" lines in the order they arrive, so one comparison checks
// both wording and order.
struct constats_textes final : conversion::observateur_constats {
    std::string texte;
    void constater(const conversion::constat& c) override {
        texte += "ligne " + std::to_string(c.ligne) + " : " + conversion::textes::constat(c) + "\n";
    }
};

struct issue {
    conversion::rapport rapport;
    std::string octets;
};

// The run on a route in memory.
issue convertir(const std::string& octets, const conversion::format_sortie& format,
                conversion::observateur_constats* constats = nullptr) {
    // An in-memory route; closing it has nothing to do.
    struct source final : conversion::source_route {
        std::stringbuf b;
        std::streambuf& flux() noexcept override { return b; }
        void fermer() override {}
    } entree;
    struct cible final : conversion::cible_sortie {
        std::stringbuf b;
        std::streambuf& flux() noexcept override { return b; }
        // Truncating and closing do nothing, so b holds exactly what the format wrote.
        void tronquer() override {}
        void fermer() override {}
    } sortie;
    entree.b.str(octets);
    // "r" is the route's name; the GPX test sees it as <name>r</name>.
    const conversion::rapport r = conversion::convertir(entree, sortie, format, "r", constats);
    return {r, sortie.b.str()};
}

// A route that announces another number of points than it holds, as a file cut
// short on an old disk does: the check says so, and so does each conversion's
// warning; the PCX5 file keeps the bytes it has without the announcement.
TEST(Informations, LaRouteAnnonceSesPoints) {
    struct cas {
        const char* nom;
        std::string informations; // its first line announces the points
        int points;
        // bilan is the check's summary, constats the findings' text, and pcx5 and gpx the warnings
        // each format gives; any format not named gpx is held to the pcx5 warning.
        std::string bilan, constats, pcx5, gpx;
    } cas[] = {
        {"complète", "<NB_ETAPES>3</NB_ETAPES>\n", 3, "3 points, tous exacts", "", "", ""},
        {"coupée", "<NB_ETAPES>500</NB_ETAPES>\n", 498,
         "498 points, tous exacts ; la route annonce 500 points, en contient 498",
         "ligne 3 : la route annonce 500 points, en contient 498\n",
         "la route annonce 500 points, en contient 498",
         "la route annonce 500 points, en contient 498"},
        {"un seul point annoncé", "<NB_ETAPES>1</NB_ETAPES>\n", 2,
         "2 points, tous exacts ; la route annonce 1 point, en contient 2",
         "ligne 3 : la route annonce 1 point, en contient 2\n",
         "la route annonce 1 point, en contient 2", "la route annonce 1 point, en contient 2"},
        {"vide", "<NB_ETAPES>4</NB_ETAPES>\n", 0,
         "0 point, aucune ligne POSITION ; la route annonce 4 points, en contient 0",
         "ligne 3 : la route annonce 4 points, en contient 0\n",
         "aucune ligne POSITION ; la route annonce 4 points, en contient 0",
         "aucune ligne POSITION ; la route annonce 4 points, en contient 0"},
        // The tag out of place is one of the route's points: said once, not twice.
        {"un point hors des colonnes", "<NB_ETAPES>3</NB_ETAPES>\n<POSITION>45.1,6.1</POSITION>\n",
         2, "2 points, 0 inexact, 1 ignoré",
         "ligne 4 : point ignoré, étiquette POSITION hors des colonnes 4 à 11\n",
         "0 inexact, 1 ignoré sur 2 points", "1 point ignoré, 2 dans le fichier GPX"},
        {"coupée et inexacte", "<NB_ETAPES>4</NB_ETAPES>\n" + etape("-8.500000,6.100000"), 2,
         "3 points, 1 inexact, 0 ignoré ; la route annonce 4 points, en contient 3",
         "ligne 5 : point 1 : -8.500000,6.100000 → N-8.5000000 E006.100000\n"
         "ligne 3 : la route annonce 4 points, en contient 3\n",
         "la route annonce 4 points, en contient 3 ; 1 inexact, 0 ignoré sur 3 points",
         "la route annonce 4 points, en contient 3"},
        // An announcement that is no count is said as the route writes it; one past
        // what a count holds is a count all the same.
        {"signée", "<NB_ETAPES>+4</NB_ETAPES>\n", 3,
         "3 points, tous exacts ; la route annonce « +4 » points, ce qui n'est pas un nombre",
         "ligne 3 : la route annonce « +4 » points, ce qui n'est pas un nombre ; elle en "
         "contient 3\n",
         "la route annonce « +4 » points, ce qui n'est pas un nombre",
         "la route annonce « +4 » points, ce qui n'est pas un nombre"},
        {"négative", "<NB_ETAPES>-4</NB_ETAPES>\n", 3,
         "3 points, tous exacts ; la route annonce « -4 » points, ce qui n'est pas un nombre",
         "ligne 3 : la route annonce « -4 » points, ce qui n'est pas un nombre ; elle en "
         "contient 3\n",
         "la route annonce « -4 » points, ce qui n'est pas un nombre",
         "la route annonce « -4 » points, ce qui n'est pas un nombre"},
        {"10^30", "<NB_ETAPES>1000000000000000000000000000000</NB_ETAPES>\n", 3,
         "3 points, tous exacts ; la route annonce 1000000000000000000000000000000 points, en "
         "contient 3",
         "ligne 3 : la route annonce 1000000000000000000000000000000 points, en contient 3\n",
         "la route annonce 1000000000000000000000000000000 points, en contient 3",
         "la route annonce 1000000000000000000000000000000 points, en contient 3"},
        {"2^64+4", "<NB_ETAPES>0018446744073709551620</NB_ETAPES>\n", 3,
         "3 points, tous exacts ; la route annonce 18446744073709551620 points, en contient 3",
         "ligne 3 : la route annonce 18446744073709551620 points, en contient 3\n",
         "la route annonce 18446744073709551620 points, en contient 3",
         "la route annonce 18446744073709551620 points, en contient 3"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string octets = route(c.informations, c.points);
        for (const conversion::format_sortie& format : conversion::formats()) {
            SCOPED_TRACE(format.nom);
            constats_textes constats;
            const issue i = convertir(octets, format, &constats);
            EXPECT_EQ(conversion::textes::bilan(i.rapport.bilan), c.bilan);
            EXPECT_EQ(constats.texte, c.constats);
            EXPECT_EQ(format.avertissement(i.rapport), format.nom == "gpx" ? c.gpx : c.pcx5);
        }
        // Drops only the announcement line, so the "un point hors des colonnes" case keeps its
        // stray POSITION line.
        const std::string sans_annonce =
            route(c.informations.substr(c.informations.find('\n') + 1), c.points);
        // The PCX5 bytes match with and without the announcement, so the count shows only in the
        // reports.
        EXPECT_EQ(convertir(octets, conversion::format_pcx5()).octets,
                  convertir(sans_annonce, conversion::format_pcx5()).octets);
    }
}

// The description as the track's own in the GPX file, escaped; the run hands it to
// whoever shows it. The PCX5 file has no room for it.
TEST(Informations, LaDescriptionDansLeFichierGpx) {
    // The description spans two lines and holds a code page 1252 é, an escape and markup.
    const std::string octets =
        route("\t<INFORMATIONS>\r\n\t\t<DESCRIPTION>Col d'\xe9t\xe9 &amp; lac\r\n"
              "<b>2 h</b></DESCRIPTION>\r\n\t</INFORMATIONS>\r\n");
    const issue gpx = convertir(octets, *conversion::format_nomme("gpx"));
    // The GPX writer escapes the decoded text again, so &amp; stays &amp;, the apostrophe becomes
    // &apos; and the line break stays inside <desc>.
    EXPECT_NE(gpx.octets.find("    <name>r</name>\n"
                              "    <desc>Col d&apos;été &amp; lac\n&lt;b&gt;2 h&lt;/b&gt;</desc>\n"
                              "    <trkseg>\n"),
              std::string::npos)
        << gpx.octets;
    // The report carries the decoded text, with é now in UTF-8.
    EXPECT_EQ(gpx.rapport.description, "Col d'été & lac\n<b>2 h</b>");
    const issue pcx5 = convertir(octets, conversion::format_pcx5());
    // The PCX5 run reports the description too, though its file has no place for it.
    EXPECT_EQ(pcx5.rapport.description, gpx.rapport.description);
    // The PCX5 bytes are the same as those from a route with no informations at all.
    EXPECT_EQ(pcx5.octets, convertir(route(""), conversion::format_pcx5()).octets);
    // With no description the GPX file has no <desc> element.
    EXPECT_EQ(convertir(route(""), *conversion::format_nomme("gpx")).octets.find("<desc>"),
              std::string::npos);
}

} // namespace
