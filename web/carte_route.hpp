#pragma once

#include "conversion/constats.hpp"

#include <cstddef>
#include <string>

namespace web {

// What the page knows of a route once it is converted: the check, the points each
// file holds, and the farthest a GPS puts an inexact point (NaN when unknown).
struct mesures_route {
    conversion::bilan_verification bilan;
    std::size_t nb_pcx5 = 0;
    std::size_t nb_gpx = 0;
    double ecart_max_km = 0;
};

// What the page says of it, in a hiker's words: the check's detail is folded
// beneath by the page.
struct textes_route {
    // How heavy the verdict is: "exact", "proche" (every point within a few metres,
    // nothing else wrong: no GPS user would notice), or "inexact".
    std::string verdict;
    // The verdict in a few words, for a table of routes: "exacte", "exacte à
    // quelques mètres près", "points en cause", "aucun point".
    std::string verdict_mots;
    // What happened to the points, and what to do; empty when all is well.
    std::string explication;
    // What each file is for, and how many points each holds when they differ.
    std::string fichiers;
    // The PCX5 file misplaces points enough to be noticed, or a reader refuses it.
    bool pcx5_deconseille = false;
};

// Below this, a point's offset is lost in a GPS's own error.
inline constexpr double ecart_negligeable_km = 0.01;

textes_route textes_de(const mesures_route& m);

} // namespace web
