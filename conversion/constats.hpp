#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// What the check of one route found.
struct bilan_verification {
    std::size_t nb_points = 0;
    std::size_t nb_inexacts = 0; // POSITION lines whose coordinates the track line loses
    std::size_t nb_ignores = 0;  // "<POSITION>" tags where the reader does not look
    // points whose track line has no altitude field: a PCX5 reader refuses the file
    std::size_t nb_sans_altitude = 0;
    std::size_t nb_altitudes_fausses = 0; // altitudes a PCX5 reader reads as another number
    // "<ALTITUDE>" tags where the reader does not look: no file takes their altitude
    std::size_t nb_altitudes_ignorees = 0;
    // the points the route announces (<NB_ETAPES>), when it says
    std::optional<std::size_t> nb_annonces;
    // Its digits as written, for a count past what nb_annonces holds.
    std::string texte_annonce;
    // What the route announces when it is no count ("+4", "-4"), as written.
    std::string annonce_illisible;
    // Over every inexact point, the farthest a PCX5 reader puts one from the route's
    // coordinates, in km; NaN when there is none or none can be read.
    double ecart_max_km = NAN;
    // Every point the route announces is in it: POSITION lines and tags passed over
    // alike. A route cut short on its disk holds fewer.
    // An announcement that is no count says nothing for certain.
    bool complet() const noexcept {
        return annonce_illisible.empty() &&
               (!nb_annonces || *nb_annonces == nb_points + nb_ignores);
    }
    bool exact() const noexcept {
        return nb_inexacts == 0 && nb_ignores == 0 && nb_sans_altitude == 0 &&
               nb_altitudes_fausses == 0 && nb_altitudes_ignorees == 0;
    }
    // Nothing in the route that looks like a point at all.
    bool sans_position() const noexcept { return nb_points == 0 && nb_ignores == 0; }
};

// One point in question, as the check finds it. The texts live only during the call
// that hands it over.
struct constat {
    enum class genre {
        inexact, // a point whose track line loses its coordinates
        ignore,  // a "<POSITION>" tag where the reader does not look
        // a point with no ALTITUDE line, or one whose columns are blank: its track line
        // has five fields, and a PCX5 reader refuses the whole file for it
        sans_altitude,
        // a point whose altitude column a PCX5 reader reads as another number: a part
        // of the closing tag ("850.5</A") reads as 0
        altitude,
        // the route announces another number of points than it holds: `point` is the
        // number it holds, `ligne` the announcing line, `route` the number announced
        etapes,
        // an "<ALTITUDE>" tag where the reader does not look: `point` is the point
        // read last
        altitude_ignoree,
        // the route announces a number of points that is no count: `ligne` the
        // announcing line, `route` what it announces
        etapes_illisible,
    };
    genre quoi;
    std::size_t point; // the point's number; ignored: the points read before it
    std::size_t ligne; // the line of the route, from 1: the point's POSITION line
    // Inexact: the route's own coordinates (after character 12, up to the next '<'),
    // and the track line's coordinate columns. Altitude: the route's altitude (its
    // number, or the text between its tags), and the word the reader reads for it.
    std::string_view route;
    std::string_view pcx5;
    // Inexact only: how far from the route's coordinates a PCX5 reader puts the
    // point, in km; NaN when either cannot be read.
    double ecart_km;
};

// Told each point in question as the check finds it.
class observateur_constats {
public:
    virtual void constater(const constat& c) = 0;

protected:
    ~observateur_constats() = default;
};

} // namespace conversion
