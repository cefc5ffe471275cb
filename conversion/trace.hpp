#pragma once

#include "caracteres.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    // Both stores sit in the reader's loop, inlined, with fixed-size copies for
    // the lines routes hold: a 10^5-point conversion takes 39 million instructions
    // instead of 48 with the stores called.
    void ajouter_position(std::string_view ligne) {
        if (place_ == 0) [[unlikely]] {
            nouveau_bloc();
        }
        point_trace& p = *dernier_++;
        --place_;
        ++nb_points_;
        p.nb_altitude = 0;
        if (ligne.size() >= 31) {
            p.nb_colonnes = 19;
            std::memcpy(p.colonnes.data(), ligne.data() + 12, 19);
        } else {
            copier(p.colonnes.data(), p.nb_colonnes, caracteres(ligne, 13, 31));
        }
    }

    // Sets the altitude text of the point started last (at most 8 characters
    // kept); before any point it is ignored.
    void fixer_altitude(std::string_view texte) {
        if (nb_points_ == 0) [[unlikely]] {
            return;
        }
        point_trace& p = dernier_[-1];
        if (texte.size() >= 8) {
            p.nb_altitude = 8;
            std::memcpy(p.altitude.data(), texte.data(), 8);
        } else {
            copier(p.altitude.data(), p.nb_altitude, texte);
        }
    }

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
    // Points in blocks that never move: growing copies nothing (a vector that
    // grows by copying peaks at 1.5 times the track), and a block past the first
    // is one large page (a 10^6-point conversion: 74 ms, against 158 ms with the
    // same blocks on small pages).
    struct liberer {
        bool grand_bloc;
        void operator()(point_trace* p) const noexcept;
    };
    struct bloc {
        std::unique_ptr<point_trace[], liberer> points;
        std::size_t capacite;
    };
    void nouveau_bloc();
    static void copier(char* destination, std::uint8_t& taille, std::string_view texte) noexcept {
        taille = static_cast<std::uint8_t>(texte.size());
        if (!texte.empty()) { // an empty text may point nowhere
            std::memcpy(destination, texte.data(), texte.size());
        }
    }

    std::vector<bloc> blocs_;
    std::size_t nb_points_ = 0;
    point_trace* dernier_ = nullptr; // just past the point started last
    std::size_t place_ = 0;          // left in the last block
};

} // namespace conversion
