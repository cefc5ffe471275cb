#pragma once

#include <cmath>

namespace conversion {

inline constexpr double rayon_terre_km = 6371.0088; // the mean radius

// The great-circle distance between two points, in degrees, in km.
inline double distance_km(double lat1, double lon1, double lat2, double lon2) {
    constexpr double radians = 3.14159265358979323846 / 180;
    const double s1 = std::sin((lat2 - lat1) * radians / 2);
    const double s2 = std::sin((lon2 - lon1) * radians / 2);
    const double a = s1 * s1 + std::cos(lat1 * radians) * std::cos(lat2 * radians) * s2 * s2;
    return 2 * rayon_terre_km * std::asin(std::sqrt(std::fmin(a, 1.0)));
}

} // namespace conversion
