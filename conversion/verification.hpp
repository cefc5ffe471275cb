#pragma once

#include "caracteres.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace conversion {

// Whether a PCX5 reader gets the coordinates of a POSITION line back from its
// track line: the route's two numbers after character 12 against the track line's
// second and third words, within 5e-7. The careful way, for any line.
bool coordonnees_conservees(std::string_view position);

namespace details {

// Up to eight bytes as a pattern: a digit where it has a D, its own byte elsewhere.
struct forme {
    std::uint64_t attendus = 0; // '0' where a digit stands
    std::uint64_t masque_chiffres = 0;
    std::uint64_t masque_forme = 0; // the bytes the pattern covers
    consteval explicit forme(std::string_view f) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            const bool d = f[i] == 'D';
            attendus |= std::uint64_t(static_cast<unsigned char>(d ? '0' : f[i])) << (8 * i);
            masque_chiffres |= std::uint64_t(d ? 0xff : 0) << (8 * i);
            masque_forme |= std::uint64_t(0xff) << (8 * i);
        }
    }
};

// The eight bytes at `p` against a pattern, all at once: the fixed bytes equal,
// and each digit's distance from '0' under 10 (adding 0x76 then sets no high bit).
inline bool conforme(const char* p, const forme& f) noexcept {
    std::uint64_t octets = 0;
    std::memcpy(&octets, p, sizeof octets);
    const std::uint64_t ecarts = (octets ^ f.attendus) & f.masque_forme;
    const std::uint64_t v = ecarts & f.masque_chiffres;
    return (ecarts & ~f.masque_chiffres) == 0 &&
           (((v + 0x7676767676767676u) | v) & f.masque_chiffres & 0x8080808080808080u) == 0;
}

constexpr bool chiffre(char c) noexcept {
    return c >= '0' && c <= '9';
}

} // namespace details

// The layout nearly every route has ("45.123456,6.123456", "-0.500000" east or
// west), whose columns carry the coordinates whole: a few byte tests instead of
// four number readings (10^6 lines: 2.8 ms against 75 ms). False says nothing;
// coordonnees_conservees then decides.
inline bool forme_reguliere(std::string_view position) noexcept {
    // Latitude "DD.DDDDDD" in characters 13 to 21, the comma at 22, then the
    // longitude "D.DDDDDD" right where the writer takes its eight characters. Each
    // pattern test reads eight bytes, all within the line.
    if (position.size() < 30) {
        return false;
    }
    const char* p = position.data();
    const std::size_t longitude = p[22] == '-' ? 23 : 22;
    const std::size_t apres = longitude + 8;
    using details::conforme;
    using details::forme;
    static constexpr forme coordonnee("D.DDDDDD");
    return position.size() >= apres && details::chiffre(p[12]) && conforme(p + 13, coordonnee) &&
           p[21] == ',' && conforme(p + longitude, coordonnee) &&
           (position.size() == apres || !details::chiffre(p[apres]));
}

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

    // The two calls below sit in the reader's loop, inlined, the rare cases out
    // of the way: reading a 10^6-point route in memory takes 20.5 ms alone and
    // 23.0 ms with the check (bench/cout_verification), about 3 % of a whole
    // conversion; as plain calls the check cost twice that.

    // A line the reader takes as a POSITION line.
    [[gnu::always_inline]] void position(std::string_view ligne) {
        ++numero_ligne_;
        ++bilan_.nb_points;
        if (!forme_reguliere(ligne)) [[unlikely]] {
            examiner_position(ligne);
        }
    }

    // Any other line; `altitude` when the reader took it as an ALTITUDE line.
    [[gnu::always_inline]] void autre(std::string_view ligne, bool altitude) {
        ++numero_ligne_;
        if (ligne.size() >= 10 && !(altitude && altitude_reguliere(ligne))) [[unlikely]] {
            chercher_position(ligne);
        }
    }

    const bilan_verification& bilan() const noexcept { return bilan_; }
    // "  point K (ligne L) : route → PCX5" and "  ligne L : point ignoré, …", each
    // ended by LF, in the order of the file.
    const std::string& details() const noexcept { return details_; }

private:
    // An ALTITUDE line as routes write it ("\t\t<ALTITUDE>1234.567</ALTITUDE>")
    // leaves no room for "<POSITION>" between its two tags.
    static bool altitude_reguliere(std::string_view ligne) noexcept {
        return ligne.size() < 33 && ligne[2] == '<' && ligne[11] == '>' &&
               ligne.ends_with("</ALTITUDE>");
    }

    void examiner_position(std::string_view ligne);
    void chercher_position(std::string_view ligne);
    void noter_inexact(std::string_view ligne);
    void noter_ignore();

    bool garder_details_;
    std::size_t numero_ligne_ = 0;
    bilan_verification bilan_;
    std::string details_;
};

} // namespace conversion
