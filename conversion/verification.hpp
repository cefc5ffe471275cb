#pragma once

#include "caracteres.hpp"
#include "constats.hpp"
#include "informations.hpp"
#include "observateur_positions.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace conversion {

// Whether a PCX5 reader gets the coordinates of a POSITION line back from its
// track line, reading it as such a reader does: the line split at blanks, word 2 the
// latitude and word 3 the longitude whatever the number of words, the hemisphere
// taken from each word's letter (a minus sign after it is passed over, so that a
// southern latitude comes back north), the rest read as a whole number; against the
// route's two numbers after character 12 (a comma between them, then the closing tag
// or the line's end: "6.37 394" is no number), within 5e-7, decided on their decimal
// texts. The careful way, for any line.
bool coordonnees_conservees(std::string_view position);

// Whether a PCX5 reader gets an ALTITUDE line's number back from the altitude
// column (characters 13 to 20) of the track line: its word read whole as a number,
// 0 when it is not one ("850.5</A"), equal to the route's number to the column's
// precision. `mot` is set to that word.
bool altitude_conservee(std::string_view colonnes_position, std::string_view colonne_altitude,
                        std::string_view altitude_route, std::string& mot);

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
    // The route's number ends at its closing tag, or at the line's end when the
    // reader kept the line whole.
    return position.size() >= apres && details::chiffre(p[12]) && details::coordonnee(p + 13) &&
           p[21] == ',' && details::coordonnee(p + longitude) &&
           (position.size() == apres ? apres < longueur_lue : p[apres] == '<');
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
        position_reguliere_ = forme_reguliere(ligne);
        if (!position_reguliere_) [[unlikely]] {
            colonnes_position_.assign(caracteres(ligne, 13, 31));
            examiner_position(ligne);
        }
        // The tag the reader takes starts at character 3 at the latest.
        chercher_etiquettes(ligne, 3);
    }

    // Any other line; `altitude` when the reader took it as an ALTITUDE line.
    void autre(std::string_view ligne, bool altitude) {
        ++numero_ligne_;
        if (altitude) { // the last one decides, as in the track
            altitude_sure_ = colonne_reguliere(ligne);
            avec_altitude_ = altitude_sure_ || a_une_altitude(ligne);
            // Blanks in the POSITION columns move the altitude's word in the track
            // line: its column alone does not say what the reader takes.
            if ((!altitude_sure_ || !position_reguliere_) && bilan_.nb_points != 0) [[unlikely]] {
                garder_altitude(ligne);
            }
        }
        // An ALTITUDE line's own tag begins at its character 3.
        if (ligne.size() >= 10 && !(altitude && altitude_reguliere(ligne))) [[unlikely]] {
            chercher_etiquettes(ligne, altitude ? 3 : 0);
        }
    }

    // Every line, before position() or autre(), as much of it as the reader keeps
    // for the route's own informations; `point` when it is a POSITION or ALTITUDE
    // line, which holds none unless a description runs over it.
    void information(std::string_view ligne, bool point) {
        if (!point || informations_.en_description()) {
            informations_.ligne(ligne, numero_ligne_ + 1, point);
        }
    }

    // Once the route has been read: its last point is judged, and the number of
    // points against the number the route announces.
    void terminer();

    const bilan_verification& bilan() const noexcept { return bilan_; }
    const informations_route& informations() const noexcept { return informations_; }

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

    // An altitude column a reader reads back whole: after any blanks, a number of
    // digits (" 244.820", "1234.567"), the route's own number going on after the
    // column with decimals only, or ending there.
    static bool colonne_reguliere(std::string_view ligne) noexcept {
        if (ligne.size() < 20) {
            return false;
        }
        const char* p = ligne.data() + 12;
        // The shape nearly every route writes ("1234.567", " 244.820"), ending with
        // the column: a few byte tests.
        if (ligne.size() > 20 && ligne[20] == '<' && p[4] == '.' && details::chiffre(p[3]) &&
            details::chiffre(p[5]) && details::chiffre(p[6]) && details::chiffre(p[7])) {
            int k = 0;
            while (k < 3 && p[k] == ' ') {
                ++k;
            }
            while (k < 3 && details::chiffre(p[k])) {
                ++k;
            }
            if (k == 3) {
                return true;
            }
        }
        int i = 0;
        while (i < 8 && p[i] == ' ') {
            ++i;
        }
        if (i == 8 || !details::chiffre(p[i])) {
            return false;
        }
        int points = 0;
        for (; i < 8; ++i) {
            if (p[i] == '.') {
                ++points;
            } else if (!details::chiffre(p[i])) {
                return false;
            }
        }
        if (points > 1) {
            return false;
        }
        if (points == 0) { // a whole number cut there would lose digits
            return ligne.size() == 20 || ligne[20] == '<';
        }
        for (std::size_t k = 20; k < ligne.size() && ligne[k] != '<'; ++k) {
            if (!details::chiffre(ligne[k])) {
                return false;
            }
        }
        return true;
    }

    void finir_point() {
        if (bilan_.nb_points != 0) {
            if (!avec_altitude_) [[unlikely]] {
                noter_sans_altitude();
            } else if (!altitude_sure_ || !position_reguliere_) [[unlikely]] {
                examiner_altitude();
            }
        }
        avec_altitude_ = false;
        altitude_sure_ = false;
    }

    // An ALTITUDE line as routes write it ("\t\t<ALTITUDE>1234.567</ALTITUDE>")
    // leaves no room for another tag between its two.
    static bool altitude_reguliere(std::string_view ligne) noexcept {
        constexpr std::size_t plus_courte = std::string_view("\t\t<ALTITUDE></ALTITUDE>").size();
        return ligne.size() >= plus_courte && ligne.size() < 33 && ligne[2] == '<' &&
               ligne[11] == '>' && ligne.ends_with("</ALTITUDE>");
    }

    // The "<POSITION>" and "<ALTITUDE>" tags from `depuis` on, where the reader
    // does not look: a point, or an altitude, that no file takes.
    void chercher_etiquettes(std::string_view ligne, std::size_t depuis) {
        for (std::size_t i = ligne.find('<', depuis); i != std::string_view::npos;
             i = ligne.find('<', i + 1)) {
            const std::string_view suite = ligne.substr(i + 1, 9);
            if (suite == "POSITION>") {
                noter_ignore();
            } else if (suite == "ALTITUDE>") {
                noter_altitude_ignoree();
            }
        }
    }

    void examiner_position(std::string_view ligne);
    void garder_altitude(std::string_view ligne);
    void examiner_altitude();
    void noter_ignore();
    void noter_altitude_ignoree();
    void noter_sans_altitude();

    observateur_constats* constats_;
    std::size_t numero_ligne_ = 0;
    std::size_t ligne_point_ = 0;     // the POSITION line of the point read last
    bool avec_altitude_ = false;      // that point has an altitude field so far
    bool altitude_sure_ = false;      // and its column reads back as the route's number
    bool position_reguliere_ = false; // its POSITION columns hold no blank
    // The point's POSITION columns when they are not regular and, when its altitude
    // is not plainly sure, its ALTITUDE line, for the careful judgement once the
    // point is complete.
    std::string colonnes_position_, ligne_altitude_, mot_altitude_;
    bilan_verification bilan_;
    informations_route informations_;
};

} // namespace conversion
