// The route's figures against computations of the test's own: the great-circle
// distance (haversine), the climb counted by turning points (hysteresis) and the
// walking time by DIN 33466; then the table's cells and CSV line made of them.
#include "conversion/lire_rdn.hpp"
#include "conversion/mesures.hpp"
#include "conversion/tableau.hpp"
#include "conversion/verdict.hpp"
#include "conversion/verification.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct point {
    double lat, lon, alt; // NaN altitude: no ALTITUDE line
};

std::string route_de(const std::vector<point>& points) {
    std::string r = "<RANDO>\r\n";
    char ligne[128];
    for (const point& p : points) {
        std::snprintf(ligne, sizeof ligne, "\t\t<POSITION>%.6f,%.6f</POSITION>\r\n", p.lat, p.lon);
        r += ligne;
        if (!std::isnan(p.alt)) {
            std::snprintf(ligne, sizeof ligne, "\t\t<ALTITUDE>%08.3f</ALTITUDE>\r\n", p.alt);
            r += ligne;
        }
    }
    return r + "</RANDO>\r\n";
}

conversion::mesures mesurer(const std::string& octets) {
    std::stringbuf source(octets);
    conversion::mesure_route m;
    conversion::lire_rdn(source, nullptr, nullptr, &m);
    m.terminer();
    return m.mesures();
}

// The test's own reckoning, written apart from the core's.
double haversine_km(const point& a, const point& b) {
    const double r = 6371.0088, rad = std::acos(-1.0) / 180;
    const double dlat = (b.lat - a.lat) * rad, dlon = (b.lon - a.lon) * rad;
    const double h = std::pow(std::sin(dlat / 2), 2) + std::cos(a.lat * rad) *
                                                           std::cos(b.lat * rad) *
                                                           std::pow(std::sin(dlon / 2), 2);
    return 2 * r * std::asin(std::sqrt(h));
}

// The turning points first, then the sum of the rises and falls between them. Until
// the altitudes have spread over more than the threshold, the direction is unknown;
// then the route has risen from the lowest so far, or fallen from the highest, which
// is the first turning point after the start. From there an extreme is a turning
// point once the altitude comes back from it by more than the threshold. The extreme
// reached at the end is the last one, then the last altitude.
std::pair<double, double> denivele(const std::vector<double>& a, double seuil) {
    std::vector<double> tournants{a.front()};
    double haut = a.front(), bas = a.front();
    int sens = 0;
    std::size_t i = 1;
    for (; i < a.size() && sens == 0; ++i) {
        haut = std::max(haut, a[i]);
        bas = std::min(bas, a[i]);
        if (haut - bas > seuil) {
            sens = a[i] == haut ? 1 : -1;
            tournants.push_back(sens > 0 ? bas : haut);
        }
    }
    double extreme = sens > 0 ? haut : bas;
    for (; i < a.size(); ++i) {
        if (sens * (a[i] - extreme) >= 0) {
            extreme = a[i];
        } else if (sens * (extreme - a[i]) > seuil) {
            tournants.push_back(extreme);
            extreme = a[i];
            sens = -sens;
        }
    }
    if (sens != 0) {
        tournants.push_back(extreme);
    }
    tournants.push_back(a.back());
    double plus = 0, moins = 0;
    for (std::size_t k = 1; k < tournants.size(); ++k) {
        const double d = tournants[k] - tournants[k - 1];
        (d > 0 ? plus : moins) += std::fabs(d);
    }
    return {plus, moins};
}

double din_minutes(double km, double plus, double moins) {
    const double h = km / 4, v = plus / 300 + moins / 500;
    return std::round((std::max(h, v) + std::min(h, v) / 2) * 60 / 5) * 5;
}

// Noise of a fixed amplitude, the same at every run.
double bruit(unsigned& graine, double amplitude) {
    graine = graine * 1103515245u + 12345u;
    return ((graine >> 8) % 20001 / 10000.0 - 1) * amplitude;
}

struct cas_mesure {
    const char* nom;
    std::vector<point> points;
};

std::vector<cas_mesure> cas_mesures() {
    std::vector<cas_mesure> cas;
    // 500 m straight up over 5 km north, a point every 10 m of climb.
    std::vector<point> montee, montee_bruitee, plat_bruite, aller_retour, sans_altitude;
    unsigned graine = 7;
    for (int k = 0; k <= 50; ++k) {
        montee.push_back({45 + k * 0.0009, 6.5, 1000.0 + 10 * k});
        montee_bruitee.push_back({45 + k * 0.0009, 6.5, 1000.0 + 10 * k + bruit(graine, 2)});
    }
    // 4.4 km flat, its altitudes within ±2 m, a point every 10 m.
    for (int k = 0; k <= 440; ++k) {
        plat_bruite.push_back({45.2, 6 + k * 0.000127, 800 + bruit(graine, 2)});
    }
    // Up 300 m and down again, with a 4 m bump on the way.
    for (double a : {1200.0, 1300.0, 1296.0, 1400.0, 1500.0, 1400.0, 1300.0, 1200.0}) {
        aller_retour.push_back({44.9 + aller_retour.size() * 0.002, 6.1, a});
    }
    for (int k = 0; k < 5; ++k) {
        sans_altitude.push_back({43.6 + k * 0.01, 1.4 + k * 0.01, NAN});
    }
    cas.push_back({"montee_de_500_m", montee});
    cas.push_back({"montee_bruitee", montee_bruitee});
    cas.push_back({"plat_bruite", plat_bruite});
    cas.push_back({"aller_retour", aller_retour});
    cas.push_back({"sans_altitude", sans_altitude});
    cas.push_back({"un_point", {{45, 6, 1234.5}}});
    return cas;
}

class Mesure : public testing::TestWithParam<cas_mesure> {};

TEST_P(Mesure, CommeLesCalculsDuTest) {
    const std::vector<point>& p = GetParam().points;
    const conversion::mesures m = mesurer(route_de(p));
    double km = 0;
    std::vector<double> altitudes;
    for (std::size_t i = 0; i < p.size(); ++i) {
        km += i == 0 ? 0 : haversine_km(p[i - 1], p[i]);
        if (!std::isnan(p[i].alt)) {
            // As the route writes it: three decimals.
            altitudes.push_back(std::round(p[i].alt * 1000) / 1000);
        }
    }
    EXPECT_NEAR(m.distance_km, km, 1e-9 * km + 1e-12);
    if (altitudes.empty()) {
        EXPECT_TRUE(std::isnan(m.d_plus) && std::isnan(m.d_moins) && std::isnan(m.altitude_min) &&
                    std::isnan(m.altitude_max) && std::isnan(m.minutes_marche));
        EXPECT_EQ(m.sommet.point, 0u);
        return;
    }
    const auto [plus, moins] = denivele(altitudes, conversion::seuil_denivele_m);
    EXPECT_NEAR(m.d_plus, plus, 1e-6);
    EXPECT_NEAR(m.d_moins, moins, 1e-6);
    EXPECT_NEAR(m.d_plus - m.d_moins, altitudes.back() - altitudes.front(), 1e-6);
    const auto haut = std::max_element(altitudes.begin(), altitudes.end());
    const auto bas = std::min_element(altitudes.begin(), altitudes.end());
    EXPECT_EQ(m.altitude_max, *haut);
    EXPECT_EQ(m.altitude_min, *bas);
    EXPECT_EQ(m.sommet.point, static_cast<std::size_t>(haut - altitudes.begin()) + 1);
    EXPECT_EQ(m.point_bas.point, static_cast<std::size_t>(bas - altitudes.begin()) + 1);
    EXPECT_EQ(m.minutes_marche, din_minutes(km, plus, moins));
}

INSTANTIATE_TEST_SUITE_P(Routes, Mesure, testing::ValuesIn(cas_mesures()),
                         [](const auto& i) { return std::string(i.param.nom); });

// What a hiker checks the climb by: exact on a clean climb, within 5 % with ±2 m of
// noise, and no climb to speak of on the flat.
TEST(Denivele, LeBruitNeSAjoutePas) {
    const auto cas = cas_mesures();
    EXPECT_EQ(mesurer(route_de(cas[0].points)).d_plus, 500);
    EXPECT_EQ(mesurer(route_de(cas[0].points)).d_moins, 0);
    EXPECT_NEAR(mesurer(route_de(cas[1].points)).d_plus, 500, 25);
    EXPECT_LE(mesurer(route_de(cas[2].points)).d_plus, 10);
    // The same flat route summed raw, as before: a climb that is not there.
    double brut = 0;
    for (std::size_t i = 1; i < cas[2].points.size(); ++i) {
        brut += std::max(0.0, cas[2].points[i].alt - cas[2].points[i - 1].alt);
    }
    EXPECT_GT(brut, 200);
    const conversion::mesures aller_retour = mesurer(route_de(cas[3].points));
    EXPECT_EQ(aller_retour.d_plus, 300);
    EXPECT_EQ(aller_retour.d_moins, 300);
}

TEST(Denivele, TempsDeMarcheDin33466) {
    struct cas {
        double km, plus, moins, minutes;
    };
    // 4 km/h; 300 m/h up, 500 m/h down; the larger plus half the smaller, to 5 min.
    for (const cas& c :
         {cas{12, 0, 0, 180}, cas{0, 600, 0, 120}, cas{10, 600, 0, 210}, cas{5, 500, 0, 140},
          cas{15.7, 28.5, 0, 240}, cas{8, 400, 400, 190}, cas{0, 0, 0, 0}}) {
        EXPECT_EQ(conversion::minutes_din_33466(c.km, c.plus, c.moins), c.minutes)
            << c.km << " km, +" << c.plus << ", -" << c.moins;
    }
    EXPECT_TRUE(std::isnan(conversion::minutes_din_33466(5, NAN, NAN)));
}

// The table's cells and its CSV line: figures as French spreadsheets read them, a
// figure that does not exist an empty cell, no text cell that opens as a formula,
// a negative altitude still a number.
TEST(Tableau, CellulesEtLigneCsv) {
    namespace t = conversion::tableau;
    struct cas {
        const char* nom;
        std::string route, nom_fichier, description;
        std::string csv;
    };
    const std::string etape = "\t\t<POSITION>45.123456,6.123456</POSITION>\r\n"
                              "\t\t<ALTITUDE>-002.400</ALTITUDE>\r\n";
    const std::vector<point> montee = cas_mesures()[0].points;
    const std::vector<cas> table{
        {"montée", route_de(montee), "m.rdn", "",
         "m.rdn;d;51;5,0;500;0;1000;1500;2:20;exacte;\r\n"},
        {"altitude négative", etape, "n.rdn", "", "n.rdn;d;1;0,0;0;0;-2;-2;0:00;exacte;\r\n"},
        {"vide", "", "v.rdn", "", "v.rdn;d;0;;;;;;;aucun point;\r\n"},
        {"formules", etape, "=1+1.rdn", "=HYPERLINK(\"http://x\",\"clic\")",
         "'=1+1.rdn;d;1;0,0;0;0;-2;-2;0:00;exacte;\"'=HYPERLINK(\"\"http://"
         "x\"\",\"\"clic\"\")\"\r\n"},
        {"signes et blancs", etape, "+a.rdn", " =1+2",
         "'+a.rdn;d;1;0,0;0;0;-2;-2;0:00;exacte;' =1+2\r\n"},
        {"arobase, tiret, tabulation", etape, "@a.rdn", "\t-1",
         "'@a.rdn;d;1;0,0;0;0;-2;-2;0:00;exacte;'\t-1\r\n"},
        {"point-virgule et lignes", etape, "a;b.rdn", "ligne 1\nligne 2",
         "\"a;b.rdn\";d;1;0,0;0;0;-2;-2;0:00;exacte;\"ligne 1\nligne 2\"\r\n"},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        std::stringbuf source(c.route);
        conversion::verification v;
        conversion::mesure_route m;
        conversion::lire_rdn(source, nullptr, &v, &m);
        m.terminer();
        const conversion::bilan_verification& b = v.bilan();
        const auto cellules = t::ligne(
            {c.nom_fichier, "d", conversion::verdict_de(b), &b, &m.mesures(), c.description});
        ASSERT_EQ(cellules.size(), t::colonnes.size());
        EXPECT_EQ(t::ligne_csv(cellules), c.csv);
        for (std::size_t i = 0; i < cellules.size(); ++i) {
            if (t::colonnes[i].nombre) {
                EXPECT_EQ(cellules[i].csv.empty(), std::isnan(cellules[i].valeur))
                    << t::colonnes[i].cle;
            }
        }
    }
    // An unreadable file: its name, its folder and its verdict, no figure.
    EXPECT_EQ(
        t::ligne_csv(t::ligne({"x.rdn", "", conversion::verdict::illisible, nullptr, nullptr, {}})),
        "x.rdn;;;;;;;;;illisible;\r\n");
    EXPECT_EQ(t::entete_csv(), "\xef\xbb\xbfRoute;Dossier;Points;km;D+ (m);D\u2212 (m);Altitude "
                               "min. (m);Altitude max. (m);Marche (h:min);Verdict;Description\r\n");
    EXPECT_EQ(t::heures_minutes(5), "0:05");
    EXPECT_EQ(t::heures_minutes(1605), "26:45");
}

} // namespace
