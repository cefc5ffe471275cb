#pragma once

#include "observateur_positions.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace conversion {

// A rise or a fall counts once the altitude has moved by more than this from the
// last turning point: above the ±2 m that an elevation model's or a barometer's
// altitudes jitter by along a track, so that such noise never adds up, and below
// any climb a hiker feels in the legs.
inline constexpr double seuil_denivele_m = 5;

// A point of note on the route: its number from 1 (0 when there is none), its
// distance from the start and its altitude.
struct repere_route {
    std::size_t point = 0;
    double distance_km = NAN;
    double altitude = NAN;
};

// What a hiker measures a route by, over every point. A figure that does not exist
// is NaN: the distance without any point that has coordinates, the altitudes and
// the time without any point that has an altitude.
struct mesures {
    double distance_km = NAN; // point to point on the sphere
    // Rises and falls counted by the hysteresis above, the first and the last leg
    // included: d_plus - d_moins is the last altitude less the first.
    double d_plus = NAN;
    double d_moins = NAN;
    double altitude_min = NAN;
    double altitude_max = NAN;
    repere_route sommet;    // the highest point, the first of them
    repere_route point_bas; // the lowest point, the first of them
    // DIN 33466 on the route's totals: the distance at 4 km/h; D+ at 300 m/h plus D-
    // at 500 m/h; the larger of the two plus half the smaller, rounded to the nearest
    // 5 minutes.
    double minutes_marche = NAN;
};

// The walking time of a route's totals, in minutes rounded to 5; NaN when either is.
double minutes_din_33466(double distance_km, double d_plus, double d_moins);

// Measures a route as it is read: each POSITION line's coordinates and the number
// its ALTITUDE lines give (the last one decides, as in the track). With
// `garder_points`, each point is kept for a profile to draw.
class mesure_route final : public observateur_positions {
public:
    explicit mesure_route(bool garder_points = false) : garder_(garder_points) {}

    void position(std::string_view ligne) override;
    void altitude(std::string_view ligne) override;
    // Once the route has been read: its last point counted, its last leg too.
    void terminer();
    // Point k (from 1) is one the check finds inexact, for the drawing.
    void marquer_inexact(std::size_t k) { inexacts_.push_back(k); }

    const conversion::mesures& mesures() const noexcept { return m_; }

    // The points to draw, when they were kept: the track cut into about nombre/3
    // slices, each slice's first, lowest and highest point kept, and the last point,
    // so that a thinned profile keeps its peaks; every inexact point too, up to
    // `marques_max` of them (past that they are thinned as the others). Five numbers
    // a point: its number from 1, latitude, longitude, altitude (NaN where there is
    // none) and distance from the start; in `marques`, 1 for an inexact one.
    std::vector<double> gardes(std::size_t nombre, std::size_t marques_max,
                               std::vector<std::uint8_t>& marques) const;

private:
    struct point {
        double latitude, longitude;
        float altitude, distance;
    };

    void finir_point();
    void monter_ou_descendre(double altitude);

    bool garder_;
    std::vector<point> points_;
    std::vector<std::size_t> inexacts_; // in the order found, which is the route's
    conversion::mesures m_;
    std::size_t nb_points_ = 0;
    double distance_km_ = 0;
    bool avec_coordonnees_ = false; // a point with coordinates so far
    double lat_precedente_ = 0, lon_precedente_ = 0;
    double altitude_ = NAN; // of the point being read
    // The hysteresis: the first and the last altitude, the last turning point, the
    // extreme since it and the direction taken (0 until the altitude has moved by
    // more than the threshold); before that, the range since the start.
    double premiere_ = NAN, derniere_ = NAN, tournant_ = NAN, extreme_ = NAN;
    double bas_ = NAN, haut_ = NAN;
    int sens_ = 0;
};

} // namespace conversion
