#pragma once

#include "caracteres.hpp"
#include "constats.hpp"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace conversion {

// Whether a PCX5 reader gets the coordinates of a POSITION line back from its
// track line: the route's two numbers after character 12 against the track line's
// second and third words, within 5e-7. The careful way, for any line.
bool coordonnees_conservees(std::string_view position);

namespace details {

constexpr bool chiffre(char c) noexcept {
    return c >= '0' && c <= '9';
}

// "D.DDDDDD" at p, which has eight bytes.
constexpr bool coordonnee(const char* p) noexcept {
    for (int i = 0; i < 8; ++i) {
        if (!(i == 1 ? p[i] == '.' : chiffre(p[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace details

// The layout nearly every route has ("45.123456,6.123456", "-0.500000" east or
// west), whose columns carry the coordinates whole: a few byte tests instead of
// two number readings and a track line for each point. False says nothing;
// coordonnees_conservees then decides.
constexpr bool forme_reguliere(std::string_view position) noexcept {
    // Latitude "DD.DDDDDD" in characters 13 to 21, the comma at 22, then the
    // longitude "D.DDDDDD" right where the writer takes its eight characters.
    if (position.size() < 30) {
        return false;
    }
    const char* p = position.data();
    const std::size_t longitude = p[22] == '-' ? 23 : 22;
    const std::size_t apres = longitude + 8;
    return position.size() >= apres && details::chiffre(p[12]) && details::coordonnee(p + 13) &&
           p[21] == ',' && details::coordonnee(p + longitude) &&
           (position.size() == apres || !details::chiffre(p[apres]));
}

// Looks at every line of a route as the reader cuts it, in order, beside the reader.
class verification {
public:
    explicit verification(observateur_constats* constats = nullptr) : constats_(constats) {}

    // The two calls below sit in the reader's loop; the rare cases are out of line.

    // A line the reader takes as a POSITION line: any other "<POSITION>" on it is a
    // point the reader passes over.
    void position(std::string_view ligne) {
        ++numero_ligne_;
        finir_point();
        ++bilan_.nb_points;
        ligne_point_ = numero_ligne_;
        if (!forme_reguliere(ligne)) [[unlikely]] {
            examiner_position(ligne);
        }
        // The tag the reader takes starts at character 3 at the latest.
        chercher_positions(ligne, 3);
    }

    // Any other line; `altitude` when the reader took it as an ALTITUDE line.
    void autre(std::string_view ligne, bool altitude) {
        ++numero_ligne_;
        if (altitude) { // the last one decides, as in the track
            avec_altitude_ = a_une_altitude(ligne);
        }
        if (ligne.size() >= 10 && !(altitude && altitude_reguliere(ligne))) [[unlikely]] {
            chercher_positions(ligne, 0);
        }
    }

    // Once the route has been read: its last point is judged.
    void terminer() { finir_point(); }

    const bilan_verification& bilan() const noexcept { return bilan_; }

private:
    // Characters 13 to 20 of an ALTITUDE line, the track's altitude text, hold more
    // than blanks.
    static bool a_une_altitude(std::string_view ligne) noexcept {
        for (const char c : caracteres(ligne, 13, 20)) {
            if (c != ' ' && c != '\t') {
                return true;
            }
        }
        return false;
    }

    void finir_point() {
        if (bilan_.nb_points != 0 && !avec_altitude_) [[unlikely]] {
            noter_sans_altitude();
        }
        avec_altitude_ = false;
    }

    // An ALTITUDE line as routes write it ("\t\t<ALTITUDE>1234.567</ALTITUDE>")
    // leaves no room for "<POSITION>" between its two tags.
    static bool altitude_reguliere(std::string_view ligne) noexcept {
        constexpr std::size_t plus_courte = std::string_view("\t\t<ALTITUDE></ALTITUDE>").size();
        return ligne.size() >= plus_courte && ligne.size() < 33 && ligne[2] == '<' &&
               ligne[11] == '>' && ligne.ends_with("</ALTITUDE>");
    }

    void chercher_positions(std::string_view ligne, std::size_t depuis) {
        for (std::size_t i = ligne.find("<POSITION>", depuis); i != std::string_view::npos;
             i = ligne.find("<POSITION>", i + 1)) {
            noter_ignore();
        }
    }

    void examiner_position(std::string_view ligne);
    void noter_ignore();
    void noter_sans_altitude();

    observateur_constats* constats_;
    std::size_t numero_ligne_ = 0;
    std::size_t ligne_point_ = 0; // the POSITION line of the point read last
    bool avec_altitude_ = false;  // that point has an altitude field so far
    bilan_verification bilan_;
};

} // namespace conversion
