#pragma once

#include "conversion/observateur_positions.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace web {

// What the page draws and counts of a route, read in the same pass as the
// conversion: each point's coordinates and altitude (the number its ALTITUDE line
// gives, read once), the distance walked, D+ and D-, the lowest and highest
// altitudes, all over every point.
class profil_route final : public conversion::observateur_positions {
public:
    void position(std::string_view ligne) override;
    void altitude(std::string_view ligne) override;
    // Once the route has been read: its last point counted.
    void terminer();
    // Point k (from 1) is one the check finds inexact.
    void marquer_inexact(std::size_t k) { inexacts_.push_back(k); }

    double distance_km() const noexcept { return distance_km_; }
    double d_plus() const noexcept { return d_plus_; }
    double d_moins() const noexcept { return d_moins_; }
    // NaN when no point has an altitude.
    double altitude_min() const noexcept { return altitude_min_; }
    double altitude_max() const noexcept { return altitude_max_; }

    // The points to draw: the track cut into about nombre/3 slices, each slice's
    // first, lowest and highest point kept, and the last point, so that a thinned
    // profile keeps its peaks; every inexact point too, up to `marques_max` of them
    // (past that they are thinned as the others: the page draws the whole track as
    // in question). Five numbers a point: its number from 1, latitude, longitude,
    // altitude (NaN where there is none) and distance from the start; in `marques`,
    // 1 for an inexact one.
    std::vector<double> gardes(std::size_t nombre, std::size_t marques_max,
                               std::vector<std::uint8_t>& marques) const;

private:
    struct point {
        double latitude, longitude;
        float altitude, distance;
    };

    double pas_km(double lat1, double lon1, double lat2, double lon2);
    void finir_point();

    std::vector<point> points_;
    std::vector<std::size_t> inexacts_; // in the order found, which is the route's
    double distance_km_ = 0, d_plus_ = 0, d_moins_ = 0;
    double altitude_min_ = NAN, altitude_max_ = NAN;
    double altitude_ = NAN, derniere_altitude_ = NAN; // the point's so far, the last known
    double latitude_cosinus_ = NAN, cosinus_ = 1;
    bool a_precedent_ = false; // a point with coordinates before
    double lat_precedente_ = 0, lon_precedente_ = 0;
};

} // namespace web
