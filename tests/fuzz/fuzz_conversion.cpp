// Feeds arbitrary bytes through line cutting, lire_rdn and ecrire_pcx5 in memory,
// and checks the output against a plain, byte-at-a-time reading of the same rules;
// the route check reads the same bytes beside the reader and alone, and both agree;
// and every point a real PCX5 reader's rule gets wrong has a finding.
#include "conversion/ecrire_pcx5.hpp"
#include "conversion/lire_rdn.hpp"
#include "conversion/verification.hpp"
#include "tests/reference_lignes.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace {

// Every finding's numbers stay within the route read so far.
struct constats_bornes final : conversion::observateur_constats {
    const conversion::verification* v = nullptr;
    std::size_t nb = 0;
    std::set<std::size_t> points; // those with a finding
    void constater(const conversion::constat& c) override {
        ++nb;
        points.insert(c.point);
        // The count of points the route announces comes once the route is read.
        if (c.quoi == conversion::constat::genre::etapes ||
            c.quoi == conversion::constat::genre::etapes_illisible) {
            const conversion::bilan_verification& b = v->bilan();
            if (c.point != b.nb_points + b.nb_ignores || b.complet()) {
                std::abort();
            }
            return;
        }
        if (c.ligne == 0 || c.point > v->bilan().nb_points ||
            (c.quoi == conversion::constat::genre::inexact && c.point == 0)) {
            std::abort();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string entree(reinterpret_cast<const char*>(donnees), taille);
    std::stringbuf source(entree);
    conversion::trace t;
    constats_bornes constats;
    conversion::verification v(&constats);
    constats.v = &v;
    conversion::lire_rdn(source, &t, &v);
    std::stringbuf sortie;
    conversion::ecrire_pcx5(sortie, t);
    if (sortie.str() != reference::pcx5(entree)) {
        std::abort();
    }

    std::stringbuf seule(entree);
    conversion::verification w;
    conversion::lire_rdn(seule, nullptr, &w);
    const conversion::bilan_verification &a = v.bilan(), &b = w.bilan();
    if (a.nb_points != t.nb_points() || b.nb_points != a.nb_points ||
        b.nb_inexacts != a.nb_inexacts || b.nb_ignores != a.nb_ignores ||
        b.nb_sans_altitude != a.nb_sans_altitude ||
        b.nb_altitudes_fausses != a.nb_altitudes_fausses || b.nb_annonces != a.nb_annonces ||
        w.informations().description() != v.informations().description() ||
        b.nb_altitudes_ignorees != a.nb_altitudes_ignorees ||
        b.annonce_illisible != a.annonce_illisible ||
        constats.nb != a.nb_inexacts + a.nb_ignores + a.nb_sans_altitude + a.nb_altitudes_fausses +
                           a.nb_altitudes_ignorees + (a.complet() ? 0 : 1)) {
        std::abort();
    }
    for (const std::size_t k : reference::points_mal_lus(entree)) {
        if (constats.points.count(k) == 0) {
            std::abort();
        }
    }
    return 0;
}
