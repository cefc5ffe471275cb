#include "profil_route.hpp"

#include "conversion/caracteres.hpp"
#include "conversion/distances.hpp"
#include "conversion/ecrire_gpx.hpp"
#include "conversion/nombres.hpp"
#include "conversion/verification.hpp"

#include <algorithm>
#include <cmath>

namespace web {

namespace {

// A regular line's two numbers, read from the fixed columns forme_reguliere has
// vouched for: nearly every line of a route.
std::pair<double, double> regulieres(std::string_view ligne) {
    const char* p = ligne.data();
    auto chiffres = [p](std::size_t debut, std::size_t n) {
        double v = 0;
        for (std::size_t i = debut; i < debut + n; ++i) {
            v = v * 10 + (p[i] - '0');
        }
        return v;
    };
    const bool ouest = p[22] == '-';
    const std::size_t l = ouest ? 23 : 22;
    const double latitude = (chiffres(12, 2) * 1e6 + chiffres(15, 6)) / 1e6;
    const double longitude = (chiffres(l, 1) * 1e6 + chiffres(l + 2, 6)) / 1e6;
    return {latitude, ouest ? -longitude : longitude};
}

} // namespace

void profil_route::position(std::string_view ligne) {
    finir_point();
    std::pair<double, double> c{NAN, NAN};
    if (conversion::forme_reguliere(ligne)) [[likely]] {
        c = regulieres(ligne);
    } else if (const auto lues =
                   conversion::lire_coordonnees(conversion::caracteres(ligne, 13, ligne.size()))) {
        c = *lues;
    }
    if (std::isfinite(c.first) && std::isfinite(c.second)) {
        if (a_precedent_) {
            distance_km_ += pas_km(lat_precedente_, lon_precedente_, c.first, c.second);
        }
        a_precedent_ = true;
        lat_precedente_ = c.first;
        lon_precedente_ = c.second;
    }
    points_.push_back({c.first, c.second, NAN, static_cast<float>(distance_km_)});
}

void profil_route::altitude(std::string_view ligne) {
    const auto nombre = conversion::altitude_de_ligne(ligne);
    altitude_ = nombre ? nombre->valeur : NAN;
}

void profil_route::terminer() {
    finir_point();
}

// Between two near points, the Earth is flat enough: a metre in 10 km. The cosine of
// the latitude is taken again once it has moved by a twentieth of a degree, which
// changes it by less than a thousandth.
double profil_route::pas_km(double lat1, double lon1, double lat2, double lon2) {
    constexpr double radians = 3.14159265358979323846 / 180;
    constexpr double km_par_degre = conversion::rayon_terre_km * radians;
    if (!(std::fabs(lat2 - latitude_cosinus_) < 0.05)) {
        latitude_cosinus_ = lat2;
        cosinus_ = std::cos(lat2 * radians);
    }
    const double dlat = lat2 - lat1;
    const double dlon = (lon2 - lon1) * cosinus_;
    return km_par_degre * std::sqrt(dlat * dlat + dlon * dlon);
}

// The altitude of the point read last is known once the next one begins: the rise
// or fall from the last altitude known, summed with no threshold.
void profil_route::finir_point() {
    if (!points_.empty() && std::isfinite(altitude_)) {
        points_.back().altitude = static_cast<float>(altitude_);
        if (std::isfinite(derniere_altitude_)) {
            const double ecart = altitude_ - derniere_altitude_;
            (ecart > 0 ? d_plus_ : d_moins_) += std::fabs(ecart);
        }
        derniere_altitude_ = altitude_;
        altitude_min_ =
            std::isfinite(altitude_min_) ? std::min(altitude_min_, altitude_) : altitude_;
        altitude_max_ =
            std::isfinite(altitude_max_) ? std::max(altitude_max_, altitude_) : altitude_;
    }
    altitude_ = NAN;
}

std::vector<double> profil_route::gardes(std::size_t nombre, std::size_t marques_max,
                                         std::vector<std::uint8_t>& marques) const {
    const std::size_t n = points_.size();
    const bool marquer = inexacts_.size() <= marques_max;
    const std::size_t tranches = std::max<std::size_t>(1, nombre / 3);
    const std::size_t pas = std::max<std::size_t>(1, (n + tranches - 1) / tranches);
    std::vector<double> gardes;
    marques.clear();
    auto inexact = inexacts_.begin();
    auto garder = [&](std::size_t i, bool marque) {
        const point& p = points_[i];
        gardes.insert(gardes.end(),
                      {static_cast<double>(i + 1), p.latitude, p.longitude,
                       static_cast<double>(p.altitude), static_cast<double>(p.distance)});
        marques.push_back(marque ? 1 : 0);
    };
    for (std::size_t debut = 0; debut < n; debut += pas) {
        const std::size_t fin = std::min(n, debut + pas);
        // The slice's lowest and highest points, besides its first.
        std::size_t bas = debut, haut = debut;
        for (std::size_t i = debut; i < fin; ++i) {
            const float a = points_[i].altitude;
            if (std::isfinite(a)) {
                if (!std::isfinite(points_[bas].altitude) || a < points_[bas].altitude) {
                    bas = i;
                }
                if (!std::isfinite(points_[haut].altitude) || a > points_[haut].altitude) {
                    haut = i;
                }
            }
        }
        for (std::size_t i = debut; i < fin; ++i) {
            bool est_inexact = false;
            while (inexact != inexacts_.end() && *inexact < i + 1) {
                ++inexact;
            }
            if (inexact != inexacts_.end() && *inexact == i + 1) {
                est_inexact = true;
            }
            if (i == debut || i == bas || i == haut || i == n - 1 || (est_inexact && marquer)) {
                garder(i, est_inexact);
            }
        }
    }
    return gardes;
}

} // namespace web
