// Large routes made here from a seed, thick with everything the reading rules deal
// with, against the plain byte-at-a-time reference: in memory through reads of
// every size, and through the real run on files.
#include "outils.hpp"

#include "conversion/ecrire_pcx5.hpp"
#include "conversion/lire_rdn.hpp"
#include "tests/reference_lignes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

namespace {

// A source that hands its bytes over in pieces of random size, as a pipe may:
// the reader's buffer then has an edge at every kind of place.
class source_hachee final : public std::streambuf {
public:
    source_hachee(const std::string& octets, unsigned graine) : octets_(octets), hasard_(graine) {}

protected:
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        const std::size_t piece = hasard_() % 3 == 0 ? 1 + hasard_() % 8 : 1 + hasard_() % 100'000;
        const std::size_t pris =
            std::min({static_cast<std::size_t>(n), piece, octets_.size() - lu_});
        std::memcpy(s, octets_.data() + lu_, pris);
        lu_ += pris;
        return static_cast<std::streamsize>(pris);
    }

private:
    const std::string& octets_;
    std::mt19937 hasard_;
    std::size_t lu_ = 0;
};

// One line's text of `longueur` bytes from a mix of route bytes, CRs included.
std::string remplissage(std::mt19937& hasard, std::size_t longueur) {
    static const char octets[] = "0123456789.,-<>/ \tPOSITIONALTUDE\r\xe9";
    std::string texte(longueur, ' ');
    for (char& c : texte) {
        c = octets[hasard() % (sizeof octets - 1)];
    }
    return texte;
}

std::string route_generee(unsigned graine, std::size_t nb_points) {
    std::mt19937 hasard(graine);
    std::string route;
    auto fin_de_ligne = [&] {
        static const char* const fins[] = {"\r\n", "\n", "\r\r\n", "\n\r"};
        route += fins[hasard() % 4];
    };
    // Mostly short lines, some of every length around what the reader keeps, a
    // few of several hundred KiB.
    auto longueur = [&]() -> std::size_t {
        const unsigned tirage = hasard() % 1000;
        if (tirage < 2) {
            return hasard() % 400'000;
        }
        return tirage < 60 ? hasard() % 600 : hasard() % 40;
    };
    for (std::size_t points = 0; points < nb_points;) {
        const unsigned genre = hasard() % 10;
        std::string ligne;
        if (genre < 4) {
            ++points;
            ligne = "\t\t<POSITION>" + std::to_string(40 + hasard() % 10) + "." +
                    std::to_string(hasard() % 1'000'000) + (hasard() % 2 ? ",-" : ",") +
                    std::to_string(hasard() % 10) + "." + std::to_string(hasard() % 1'000'000) +
                    "</POSITION>" + remplissage(hasard, longueur() / 2);
        } else if (genre < 7) {
            ligne = "\t\t<ALTITUDE>" + std::to_string(hasard() % 4000) + "." +
                    std::to_string(hasard() % 1000) + "</ALTITUDE>" +
                    remplissage(hasard, longueur() / 2);
        } else {
            ligne = remplissage(hasard, longueur());
        }
        // A Ctrl-Z inside a line cuts it; never at its start, which would end the text.
        if (hasard() % 50 == 0 && ligne.size() > 1) {
            ligne[1 + hasard() % (ligne.size() - 1)] = '\x1a';
        }
        route += ligne;
        fin_de_ligne();
    }
    return route;
}

class RouteGeneree : public testing::TestWithParam<unsigned> {};

TEST_P(RouteGeneree, CommeLaReference) {
    std::string route = route_generee(GetParam(), 30'000);
    if (GetParam() % 2 == 1) {
        route += "\x1a\t\t<POSITION>45.1,6.1</POSITION>\r\n"; // the text ends before it
    }
    const std::string attendu = reference::pcx5(route);
    ASSERT_GT(std::count(attendu.begin(), attendu.end(), '\n'), 29'000);

    source_hachee source(route, GetParam());
    conversion::trace t;
    conversion::lire_rdn(source, &t);
    std::stringbuf sortie;
    conversion::ecrire_pcx5(sortie, t);
    EXPECT_TRUE(sortie.str() == attendu) << "en mémoire";

    outils::dossier_temporaire dossier;
    outils::ecrire_octets(dossier / "r.rdn", route);
    EXPECT_EQ(outils::convertir_fichiers(dossier / "r.rdn", dossier / "r.txt").erreur, "");
    EXPECT_TRUE(outils::lire_octets(dossier / "r.txt") == attendu) << "sur fichiers";
    EXPECT_TRUE(outils::lire_octets(dossier / "r.rdn") == route);
}

INSTANTIATE_TEST_SUITE_P(Graines, RouteGeneree, testing::Values(1u, 2u, 3u));

} // namespace
