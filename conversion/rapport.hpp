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
    bool termine = false;       // the output written whole and closed
    std::string description;    // the route's own, as UTF-8 text; empty when it has none
};

} // namespace conversion
