#pragma once

#include "table_textes.hpp"
#include "table_textes_courts.hpp"

#include <cstddef>
#include <string_view>

namespace conversion {

// The track of one conversion run: point k is slot k of both tables.
class trace {
public:
    // The capacity the tables start with; a longer track makes them grow.
    static constexpr std::size_t nb_points_max = 10000;

    trace();

    // A new point, whose altitude text stays empty until an ALTITUDE line gives one.
    void ajouter_position(std::string_view ligne);
    // Sets the altitude text of the point started last; before any point it is ignored.
    void fixer_altitude(std::string_view texte);

    std::size_t nb_points() const noexcept { return positions_.taille(); }
    const table_textes& positions() const noexcept { return positions_; }
    const table_textes_courts& altitudes() const noexcept { return altitudes_; }

private:
    table_textes positions_;
    table_textes_courts altitudes_; // at most 8 characters each
};

} // namespace conversion
