#pragma once

#include "caracteres.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace conversion {

// One point as the writer needs it: characters 13 to 31 of its POSITION line (the
// only ones a track line takes), as many as the line has, and its altitude text.
struct point_trace {
    std::array<char, 19> colonnes{};
    std::uint8_t nb_colonnes = 0;
    std::array<char, 8> altitude{};
    std::uint8_t nb_altitude = 0;

    // Characters 13 to 31 of the POSITION line.
    std::string_view position() const noexcept { return {colonnes.data(), nb_colonnes}; }
    std::string_view texte_altitude() const noexcept { return {altitude.data(), nb_altitude}; }
};

// The track of one conversion run, in the order of the file.
class trace {
public:
    // Room made at once for the points of the longest routes.
    static constexpr std::size_t capacite_depart = 10000;

    trace() { points_.reserve(capacite_depart); }

    // A new point, whose altitude text stays empty until an ALTITUDE line gives one.
    void ajouter_position(std::string_view ligne) {
        point_trace& p = points_.emplace_back();
        p.nb_colonnes = copier(p.colonnes, caracteres(ligne, 13, 31));
    }

    // Sets the altitude text of the point started last (at most 8 characters
    // kept); before any point it is ignored.
    void fixer_altitude(std::string_view texte) {
        if (!points_.empty()) {
            point_trace& p = points_.back();
            p.nb_altitude = copier(p.altitude, texte);
        }
    }

    std::size_t nb_points() const noexcept { return points_.size(); }
    // Point k, from 1 to nb_points().
    const point_trace& point(std::size_t k) const { return points_.at(k - 1); }
    const std::vector<point_trace>& points() const noexcept { return points_; }

private:
    template <std::size_t N>
    static std::uint8_t copier(std::array<char, N>& destination, std::string_view texte) noexcept {
        return static_cast<std::uint8_t>(texte.copy(destination.data(), N));
    }

    std::vector<point_trace> points_;
};

} // namespace conversion
