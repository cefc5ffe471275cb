#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace conversion {

// One point as the writer needs it: characters 13 to 31 of its POSITION line (the
// only ones a track line takes), as many as the line has, and its altitude text.
// Bytes only, left unset until the reader fills them, so that room made for
// points costs nothing until they come.
struct point_trace {
    std::array<char, 19> colonnes;
    std::uint8_t nb_colonnes;
    std::array<char, 8> altitude;
    std::uint8_t nb_altitude;

    // Characters 13 to 31 of the POSITION line.
    std::string_view position() const noexcept { return {colonnes.data(), nb_colonnes}; }
    std::string_view texte_altitude() const noexcept { return {altitude.data(), nb_altitude}; }
};

// The track of one conversion run, in the order of the file.
class trace {
public:
    // Room for the first points, on the heap; a longer track grows past it.
    static constexpr std::size_t capacite_depart = 10000;

    trace();

    // A new point, whose altitude text stays empty until an ALTITUDE line gives one.
    void ajouter_position(std::string_view ligne);
    // Sets the altitude text of the point started last (at most 8 characters
    // kept); before any point it is ignored.
    void fixer_altitude(std::string_view texte);

    std::size_t nb_points() const noexcept { return nb_points_; }
    // Point k, from 1 to nb_points().
    const point_trace& point(std::size_t k) const noexcept;

    // Hands every point, in order, to traiter(const point_trace&).
    template <class Traitement> void pour_chaque_point(Traitement&& traiter) const {
        std::size_t reste = nb_points_;
        for (const bloc& b : blocs_) {
            const std::size_t n = std::min(reste, b.capacite);
            for (std::size_t i = 0; i < n; ++i) {
                traiter(b.points[i]);
            }
            reste -= n;
        }
    }

private:
    // Points in blocks that never move: growing copies nothing, and a block past
    // the first is one large page (10^6 points: 72 ms against 405 ms in a vector
    // that grows by copying, its fresh memory a small page at a time).
    struct liberer {
        bool grand_bloc;
        void operator()(point_trace* p) const noexcept;
    };
    struct bloc {
        std::unique_ptr<point_trace[], liberer> points;
        std::size_t capacite;
    };
    void nouveau_bloc();

    std::vector<bloc> blocs_;
    std::size_t nb_points_ = 0;
    point_trace* dernier_ = nullptr;
    std::size_t place_ = 0; // left in the last block
};

} // namespace conversion
