#pragma once

#include "constats.hpp"

#include <cstddef>
#include <string>

namespace conversion {

// What one run tells of its route and its output, as data: each caller says it in
// its own place, in the texts composed for it.
struct rapport {
    bilan_verification bilan;   // the route check, made on the same reading
    std::size_t nb_ecrits = 0;  // points the output holds
    std::size_t nb_laisses = 0; // points of the route the output leaves out
    // altitudes of the route that the output leaves out of points it holds
    std::size_t nb_altitudes_laissees = 0;
    bool termine = false;    // the output written whole and closed
    std::string description; // the route's own, as UTF-8 text; empty when it has none
};

} // namespace conversion
