#pragma once

#include "nombres.hpp"
#include "observateur_positions.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// The track as a GPX file carries it: each point's latitude and longitude as the
// route writes them, and its altitude where the route gives a number, so that
// nothing is lost. Fed by the reader, on the same lines as the PCX5 track.
class points_gpx final : public observateur_positions {
public:
    // A POSITION line: its point, when its two numbers are decimals within ±90 and
    // ±180; otherwise the point is left out and counted.
    void position(std::string_view ligne) override;
    // An ALTITUDE line: the number between its tags, for the point read last; the
    // last one decides, as in the PCX5 track.
    void altitude(std::string_view ligne) override;

    // POSITION lines whose point was left out.
    std::size_t nb_ignores() const noexcept { return ignores_; }
    // ALTITUDE lines of points kept whose text is not a number: left out of the
    // point.
    std::size_t nb_altitudes_laissees() const noexcept {
        return altitudes_laissees_ + (altitude_laissee_ ? 1 : 0);
    }
    // Points kept, that the file will hold.
    std::size_t nb_points() const noexcept { return points_.size(); }

    // Hands each point's texts, in the route's order, to traiter(lat, lon, ele),
    // `ele` empty where there is none.
    template <class Traitement> void pour_chaque_point(Traitement&& traiter) const {
        for (const point& p : points_) {
            traiter(texte(p.lat), texte(p.lon), texte(p.ele));
        }
    }

private:
    struct morceau {
        std::uint32_t debut = 0;
        std::uint16_t taille = 0;
    };
    struct point {
        morceau lat, lon, ele;
    };

    morceau garder(std::string_view texte);
    std::string_view texte(morceau m) const { return {textes_.data() + m.debut, m.taille}; }

    std::string textes_; // every point's texts, one after the other
    std::vector<point> points_;
    bool dernier_garde_ = false;    // the last POSITION line gave a point
    bool altitude_laissee_ = false; // the last point's altitude so far is left out
    std::size_t ignores_ = 0, altitudes_laissees_ = 0;
};

// A text for XML: valid UTF-8 (a byte that is not becomes U+FFFD), without the
// characters XML 1.0 forbids, its markup characters escaped.
std::string texte_xml(std::string_view octets);

// Writes a GPX 1.1 file of one track in one segment, named `nom` and described by
// `description` (UTF-8; each left out when empty); a short write is an I/O failure.
void ecrire_gpx(std::streambuf& sortie, const points_gpx& points, std::string_view nom,
                std::string_view description = {});

} // namespace conversion
