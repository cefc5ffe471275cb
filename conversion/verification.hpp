#pragma once

#include "caracteres.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

// Whether a PCX5 reader gets the coordinates of a POSITION line back from its
// track line: the route's two numbers after character 12 against the track line's
// second and third words, within 5e-7. The careful way, for any line.
bool coordonnees_conservees(std::string_view position);

// The layout nearly every route has ("45.123456,6.123456", "-0.500000" east or
// west), whose columns carry the coordinates whole: a few byte tests instead of
// four number readings. False says nothing; coordonnees_conservees then decides.
bool forme_reguliere(std::string_view position) noexcept;

// What the check of one route found.
struct bilan_verification {
    std::size_t nb_points = 0;
    std::size_t nb_inexacts = 0; // POSITION lines whose coordinates the track line loses
    std::size_t nb_ignores = 0;  // lines holding "<POSITION>" where the reader does not look
    bool exact() const noexcept { return nb_inexacts == 0 && nb_ignores == 0; }
};

// Looks at every line of a route as the reader cuts it, in order, beside the reader.
class verification {
public:
    // With `garder_details`, one line is kept for each point in question.
    explicit verification(bool garder_details = false) : garder_details_(garder_details) {}

    // A line the reader takes as a POSITION line.
    void position(std::string_view ligne) {
        ++numero_ligne_;
        ++bilan_.nb_points;
        if (!forme_reguliere(ligne) && !coordonnees_conservees(ligne)) {
            noter_inexact(ligne);
        }
    }

    // Any other line.
    void autre(std::string_view ligne) {
        ++numero_ligne_;
        if (peut_tenir_position(ligne) && ligne.find("<POSITION>") != std::string_view::npos) {
            noter_ignore();
        }
    }

    const bilan_verification& bilan() const noexcept { return bilan_; }
    // "  point K (ligne L) : route → PCX5" and "  ligne L : point ignoré, …", each
    // ended by LF, in the order of the file.
    const std::string& details() const noexcept { return details_; }

private:
    // An ALTITUDE line as routes write it leaves no room for "<POSITION>" between
    // its two tags, so the common lines are passed without a search.
    static bool peut_tenir_position(std::string_view ligne) noexcept {
        constexpr std::string_view ouvrante = "<ALTITUDE>", fermante = "</ALTITUDE>";
        constexpr std::size_t etiquette = std::string_view("<POSITION>").size();
        if (ligne.size() < etiquette) {
            return false;
        }
        return ligne.size() >= 2 + ouvrante.size() + etiquette + fermante.size() ||
               caracteres(ligne, 3, 12) != ouvrante || !ligne.ends_with(fermante);
    }

    void noter_inexact(std::string_view ligne);
    void noter_ignore();

    bool garder_details_;
    std::size_t numero_ligne_ = 0;
    bilan_verification bilan_;
    std::string details_;
};

} // namespace conversion
