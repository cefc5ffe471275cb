#pragma once

#include "caracteres.hpp"
#include "observateur_positions.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace conversion {

// One point as the writer needs it: characters 13 to 31 of its POSITION line (the
// only ones a track line takes), as many as the line has, and its altitude text.
// Bytes only, left unset until the reader fills them: room made for points is not
// touched until they come.
struct point_trace {
    std::array<char, 19> colonnes;
    std::uint8_t nb_colonnes;
    std::array<char, 8> altitude;
    std::uint8_t nb_altitude;

    // Characters 13 to 31 of the POSITION line.
    std::string_view position() const noexcept { return {colonnes.data(), nb_colonnes}; }
    std::string_view texte_altitude() const noexcept { return {altitude.data(), nb_altitude}; }
};

// The track of one conversion run, in the order of the file. It may be filled as an
// observer of a reading too, beside other observers.
class trace final : public observateur_positions {
public:
    // Points come in blocks of this many, that never move: a longer track takes
    // one more, copying nothing. Memory is dear at its first touch here (about
    // 3 ms a megabyte): a vector that grows by copying touches twice the track,
    // and a 10^6-point conversion took 1.4 times as long with one.
    static constexpr std::size_t points_par_bloc = 10000;

    // A new point, whose altitude text stays empty until an ALTITUDE line gives one.
    void ajouter_position(std::string_view ligne) {
        if (nb_points_ % points_par_bloc == 0) {
            blocs_.emplace_back(new point_trace[points_par_bloc]);
        }
        point_trace& p = blocs_.back()[nb_points_ % points_par_bloc];
        ++nb_points_;
        p.nb_colonnes = copier(p.colonnes, caracteres(ligne, 13, 31));
        p.nb_altitude = 0;
    }

    // Sets the altitude text of the point started last (at most 8 characters
    // kept); before any point it is ignored.
    void fixer_altitude(std::string_view texte) {
        if (nb_points_ != 0) {
            point_trace& p = blocs_.back()[(nb_points_ - 1) % points_par_bloc];
            p.nb_altitude = copier(p.altitude, texte);
        }
    }

    void position(std::string_view ligne) override { ajouter_position(ligne); }
    void altitude(std::string_view ligne) override { fixer_altitude(caracteres(ligne, 13, 20)); }

    std::size_t nb_points() const noexcept { return nb_points_; }
    // Point k, from 1 to nb_points().
    const point_trace& point(std::size_t k) const {
        if (k == 0 || k > nb_points_) {
            throw std::out_of_range("trace::point");
        }
        return blocs_[(k - 1) / points_par_bloc][(k - 1) % points_par_bloc];
    }

    // Hands every point, in order, to traiter(const point_trace&).
    template <class Traitement> void pour_chaque_point(Traitement&& traiter) const {
        for (std::size_t k = 0; k < nb_points_; ++k) {
            traiter(blocs_[k / points_par_bloc][k % points_par_bloc]);
        }
    }

private:
    template <std::size_t N>
    static std::uint8_t copier(std::array<char, N>& destination, std::string_view texte) noexcept {
        return static_cast<std::uint8_t>(texte.copy(destination.data(), N));
    }

    std::vector<std::unique_ptr<point_trace[]>> blocs_;
    std::size_t nb_points_ = 0;
};

} // namespace conversion
