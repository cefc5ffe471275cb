#include "trace.hpp"

namespace conversion {

trace::trace() : positions_(nb_points_max), altitudes_(nb_points_max) {}

void trace::ajouter_position(std::string_view ligne) {
    positions_.ajouter(ligne);
    altitudes_.ajouter({});
}

void trace::fixer_altitude(std::string_view texte) {
    if (nb_points() > 0) {
        altitudes_.remplacer_dernier(texte);
    }
}

} // namespace conversion
