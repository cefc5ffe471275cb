#pragma once

#include "nombres.hpp"
#include "observateur_positions.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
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
    std::size_t nb_points() const noexcept { return nb_points_; }

    // Hands each point's texts, in the route's order, to traiter(lat, lon, ele),
    // `ele` empty where there is none.
    template <class Traitement> void pour_chaque_point(Traitement&& traiter) const {
        for (const bloc& b : blocs_) {
            for (const char* p = b.octets.get(); p != b.octets.get() + b.rempli;) {
                const auto n_lat = static_cast<unsigned char>(p[0]);
                const auto n_lon = static_cast<unsigned char>(p[1]);
                const auto n_ele = static_cast<unsigned char>(p[2]);
                const char* lat = p + 3;
                traiter(std::string_view(lat, n_lat), std::string_view(lat + n_lat, n_lon),
                        std::string_view(lat + n_lat + n_lon, n_ele));
                p = lat + n_lat + n_lon + n_ele;
            }
        }
    }

private:
    // Points as their texts alone, one after another: three lengths, then the
    // latitude, the longitude and the altitude. In blocks that never move: memory is
    // dear at its first touch, and a buffer that grows by copying touches twice the
    // track.
    struct bloc {
        std::unique_ptr<char[]> octets;
        std::size_t rempli = 0;
    };
    static constexpr std::size_t taille_bloc = std::size_t{1} << 18;
    // A point's room at most: each text is within the 256 characters the reader
    // keeps of its line.
    static constexpr std::size_t point_max = 3 + 3 * longueur_lue;

    std::vector<bloc> blocs_;
    std::size_t debut_ = 0; // where the last point begins in the last block
    std::size_t nb_points_ = 0;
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
