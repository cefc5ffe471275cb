/*
 * Measures a route as its lines stream in. POSITION lines add great-circle legs between successive
 * points that have coordinates, and ALTITUDE lines set the pending altitude of the current point.
 * That altitude is settled only when the next position arrives or terminer runs. Settled altitudes
 * update the highest and lowest markers and feed a hysteresis that counts rises and falls only
 * past seuil_denivele_m. terminer closes the last leg and derives the walking time, and gardes
 * thins the kept points into slices for a profile.
 */
#include "mesures.hpp"

#include "caracteres.hpp"
#include "distances.hpp"
#include "nombres.hpp"
#include "verification.hpp"

#include <algorithm>
#include <cmath>

namespace conversion {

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
    // With a west sign in column 22, the longitude's single integer digit moves one column right.
    const std::size_t l = ouest ? 23 : 22;
    // Integer and decimal digits are joined into one integer before a single division, so there is
    // one rounding: "45" and "123456" give 45123456 / 1e6 = 45.123456.
    const double latitude = (chiffres(12, 2) * 1e6 + chiffres(15, 6)) / 1e6;
    const double longitude = (chiffres(l, 1) * 1e6 + chiffres(l + 2, 6)) / 1e6;
    return {latitude, ouest ? -longitude : longitude};
}

} // namespace

double minutes_din_33466(double distance_km, double d_plus, double d_moins) {
    if (!std::isfinite(distance_km) || !std::isfinite(d_plus) || !std::isfinite(d_moins)) {
        return NAN;
    }
    // Example: 12 km, 600 m up and 400 m down give horizontal 180 and vertical 120 + 48 = 168,
    // then 180 + 84 = 264, rounded to 265.
    const double horizontal = distance_km / 4 * 60;
    const double vertical = d_plus / 300 * 60 + d_moins / 500 * 60;
    const double minutes = std::max(horizontal, vertical) + std::min(horizontal, vertical) / 2;
    return 5 * std::round(minutes / 5);
}

void mesure_route::position(std::string_view ligne) {
    // Settles the previous point's altitude while nb_points_ still holds that point's number.
    finir_point();
    ++nb_points_;
    // A point whose coordinates cannot be read still counts, and is kept with NaN coordinates.
    std::pair<double, double> c{NAN, NAN};
    if (forme_reguliere(ligne)) [[likely]] {
        c = regulieres(ligne);
    } else if (const auto lues = lire_coordonnees(caracteres(ligne, 13, ligne.size()))) {
        c = *lues;
    }
    // A point without coordinates adds no leg, so the next leg joins its two neighbours that have
    // coordinates.
    if (std::isfinite(c.first) && std::isfinite(c.second)) {
        if (avec_coordonnees_) {
            distance_km_ += distance_km(lat_precedente_, lon_precedente_, c.first, c.second);
        }
        avec_coordonnees_ = true;
        lat_precedente_ = c.first;
        lon_precedente_ = c.second;
    }
    if (garder_) {
        // The altitude is filled in by finir_point, and the distance is cumulative up to this
        // point.
        points_.push_back({c.first, c.second, NAN, static_cast<float>(distance_km_)});
    }
}

void mesure_route::altitude(std::string_view ligne) {
    const auto nombre = altitude_de_ligne(ligne);
    // The last ALTITUDE line wins, and an unreadable one clears an earlier reading.
    altitude_ = nombre ? nombre->valeur : NAN;
}

void mesure_route::terminer() {
    finir_point();
    if (avec_coordonnees_) {
        m_.distance_km = distance_km_;
    }
    // Closes the open leg so that d_plus - d_moins equals the last altitude less the first. For
    // altitudes 100, 90, 120, 117, the climb 90 to 120 adds 30 up and the 3 m drop to 117 adds
    // down, giving 30 up against 13 down.
    if (std::isfinite(premiere_)) {
        if (sens_ == 0) {
            const double net = derniere_ - premiere_;
            m_.d_plus += std::max(net, 0.0);
            m_.d_moins += std::max(-net, 0.0);
        } else if (sens_ > 0) {
            m_.d_plus += extreme_ - tournant_;
            m_.d_moins += extreme_ - derniere_;
        } else {
            m_.d_moins += tournant_ - extreme_;
            m_.d_plus += derniere_ - extreme_;
        }
    }
    m_.minutes_marche = minutes_din_33466(m_.distance_km, m_.d_plus, m_.d_moins);
}

// The altitude of the point read last is known once the next one begins.
void mesure_route::finir_point() {
    // nb_points_ != 0 ignores ALTITUDE lines that come before any POSITION line.
    if (nb_points_ != 0 && std::isfinite(altitude_)) {
        const double a = altitude_;
        if (garder_) {
            points_.back().altitude = static_cast<float>(a);
        }
        const repere_route ici{nb_points_, avec_coordonnees_ ? distance_km_ : NAN, a};
        // The negated comparison is true while the maximum is still NaN, and being strict it keeps
        // the first of equal highs.
        if (!(a <= m_.altitude_max)) {
            m_.altitude_max = a;
            m_.sommet = ici;
        }
        if (!(a >= m_.altitude_min)) {
            m_.altitude_min = a;
            m_.point_bas = ici;
        }
        monter_ou_descendre(a);
    }
    // Reset so that a point with no ALTITUDE line does not inherit the previous one's.
    altitude_ = NAN;
}

void mesure_route::monter_ou_descendre(double a) {
    if (!std::isfinite(premiere_)) {
        // The first altitude also turns d_plus and d_moins from NaN into 0.
        premiere_ = bas_ = haut_ = a;
        m_.d_plus = m_.d_moins = 0;
    } else if (sens_ == 0) {
        bas_ = std::min(bas_, a);
        haut_ = std::max(haut_, a);
        if (haut_ - bas_ > seuil_denivele_m) {
            // The first leg, down to the low the climb starts from, or up to the high.
            if (a == haut_) {
                m_.d_moins += premiere_ - bas_;
                tournant_ = bas_;
                sens_ = 1;
            } else {
                m_.d_plus += haut_ - premiere_;
                tournant_ = haut_;
                sens_ = -1;
            }
            extreme_ = a;
        }
    } else if (sens_ > 0) {
        if (a >= extreme_) {
            extreme_ = a;
        } else if (extreme_ - a > seuil_denivele_m) {
            m_.d_plus += extreme_ - tournant_;
            tournant_ = extreme_;
            extreme_ = a;
            sens_ = -1;
        }
    } else {
        if (a <= extreme_) {
            extreme_ = a;
        } else if (a - extreme_ > seuil_denivele_m) {
            m_.d_moins += tournant_ - extreme_;
            tournant_ = extreme_;
            extreme_ = a;
            sens_ = 1;
        }
    }
    derniere_ = a;
}

std::vector<double> mesure_route::gardes(std::size_t nombre, std::size_t marques_max,
                                         std::vector<std::uint8_t>& marques) const {
    const std::size_t n = points_.size();
    // Past marques_max, inexact points are no longer added on their own, but one kept for another
    // reason is still marked.
    const bool marquer = inexacts_.size() <= marques_max;
    // Up to three points per slice, hence nombre / 3 slices: n = 1000 and nombre = 300 give 100
    // slices of 10 points.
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
                // The slice's first point stands until a point with a finite altitude replaces it.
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
            // inexacts_ is in route order, so one iterator moves forward across all slices; its
            // numbers start at 1, hence i + 1.
            while (inexact != inexacts_.end() && *inexact < i + 1) {
                ++inexact;
            }
            if (inexact != inexacts_.end() && *inexact == i + 1) {
                est_inexact = true;
            }
            // A point that is first, lowest and highest in its slice is still kept only once.
            if (i == debut || i == bas || i == haut || i == n - 1 || (est_inexact && marquer)) {
                garder(i, est_inexact);
            }
        }
    }
    return gardes;
}

} // namespace conversion
