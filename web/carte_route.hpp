#pragma once

#include "conversion/constats.hpp"
#include "conversion/formats.hpp"
#include "conversion/mesures.hpp"
#include "conversion/verdict.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace web {

// One file the page offers for a route: its format and how many points it holds.
struct fichier_route {
    const conversion::format_sortie* format;
    std::size_t nb_points;
    // The route's altitudes it leaves out of the points it holds.
    std::size_t nb_altitudes_laissees = 0;
    // The card says not to use it: it misplaces points enough to be noticed, or a
    // reader refuses it.
    bool deconseille = false;
};

// What the page says of a route once it is read, in a hiker's words; the check's
// detail is folded beneath by the page.
struct carte_route {
    conversion::verdict verdict;
    // What happened to the points, and what to do; empty when all is well.
    std::string explication;
    // What each file is for, and how many of the route's points each holds when one
    // holds fewer; empty when there is nothing to download.
    std::string fichiers;
    // The files to offer, the one to take first; none for a route without a point.
    std::vector<fichier_route> offerts;
};

// What the card says of the route's figures.
struct textes_mesures {
    // "15,7 km, D+ 29 m, D− 0 m ; altitude de 12 m à 41 m."
    std::string legende;
    // "≈ 4 h 35 de marche (règle DIN 33466, sans les pauses)", or why there is none.
    std::string marche;
    // How each figure is computed.
    std::string calcul;
    // "1 234 m", the altitudes marked at the summit and at the lowest point.
    std::string sommet, point_bas;
};
textes_mesures textes_de(const conversion::mesures& m);

// What each format's file holds (its points, the altitudes it leaves out), in the
// order of the formats' table.
carte_route carte_de(const conversion::bilan_verification& b,
                     const std::vector<std::pair<std::size_t, std::size_t>>& tenus);

} // namespace web
