#include "formats.hpp"

#include "ecrire_gpx.hpp"
#include "ecrire_pcx5.hpp"
#include "lire_rdn.hpp"
#include "textes.hpp"

#include <array>

namespace conversion {

namespace {

void transcrire_pcx5(std::streambuf& route, verification& v, observateur_positions* o,
                     const std::function<void()>& vider, std::streambuf& sortie, std::string_view,
                     rapport& r) {
    trace t;
    lire_rdn(route, &t, &v, o);
    vider();
    ecrire_pcx5(sortie, t);
    r.nb_ecrits = t.nb_points();
    r.nb_laisses = v.bilan().nb_ignores;
}

void transcrire_gpx(std::streambuf& route, verification& v, observateur_positions* o,
                    const std::function<void()>& vider, std::streambuf& sortie,
                    std::string_view nom_trace, rapport& r) {
    points_gpx points;
    deux_observateurs observateurs(points, o);
    lire_rdn(route, nullptr, &v, &observateurs);
    vider();
    ecrire_gpx(sortie, points, nom_trace, v.informations().description());
    r.nb_ecrits = points.nb_points();
    r.nb_laisses = points.nb_ignores() + v.bilan().nb_ignores;
}

constexpr std::array<format_sortie, 2> table{{
    {"pcx5", ".txt", &transcrire_pcx5, &textes::avertissement_pcx5},
    {"gpx", ".gpx", &transcrire_gpx, &textes::avertissement_gpx},
}};

} // namespace

std::span<const format_sortie> formats() {
    return table;
}

const format_sortie& format_pcx5() {
    return table[0];
}

const format_sortie* format_nomme(std::string_view nom) {
    for (const format_sortie& f : table) {
        if (f.nom == nom) {
            return &f;
        }
    }
    return nullptr;
}

} // namespace conversion
