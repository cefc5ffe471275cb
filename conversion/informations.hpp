#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// What a route says of itself, beside its steps: the number of steps it announces
// (<NB_ETAPES>) and its description (<DESCRIPTION>, which may run over several
// lines). A tag is looked for where a line's text begins, after blanks, or right
// after another tag there ("<INFORMATIONS><NB_ETAPES>3</NB_ETAPES>"); the first
// of each kind counts.
class informations_route {
public:
    // The longest description kept, in bytes; a longer one is cut and says so.
    static constexpr std::size_t description_max = std::size_t{1} << 16;
    static constexpr std::size_t longueur_gardee = description_max + 1;

    // A line of the route, number `numero` from 1, as much of it as the reader
    // keeps: at most longueur_gardee characters, that many when the line may have
    // gone on; `point` when the reader takes it as a POSITION or ALTITUDE line, which
    // ends a description that runs on. Every line while en_description(), any other
    // that may hold a tag.
    void ligne(std::string_view texte, std::size_t numero, bool point = false) {
        numero_ligne_ = numero;
        if (en_description_) [[unlikely]] {
            if (continuer_description(texte, point)) {
                return;
            }
        }
        // A byte loop: this runs on every line of the route.
        std::size_t i = 0;
        while (i < texte.size() && (texte[i] == '\t' || texte[i] == ' ')) {
            ++i;
        }
        if (i + 1 < texte.size() && texte[i] == '<') {
            const char c = texte[i + 1];
            if (c == 'N' || c == 'D' || c == 'I') [[unlikely]] {
                chercher(texte.substr(i));
            }
        }
    }

    // A description began and has not ended yet.
    bool en_description() const noexcept { return en_description_; }
    // The route's text has ended: a description still open was cut short.
    void terminer() noexcept {
        coupee_ = coupee_ || en_description_;
        en_description_ = false;
    }

    // The number of steps announced, when the route gives a count (digits alone;
    // past what a count holds, the largest one).
    std::optional<std::size_t> nb_etapes() const noexcept { return nb_etapes_; }
    // The announcement, as the route writes it (blanks trimmed, at most 40 bytes),
    // when it is no count ("+4", "-4", "2a").
    const std::optional<std::string>& annonce_illisible() const noexcept {
        return annonce_illisible_;
    }
    // The announcement's digits as the route writes them, leading zeros aside, for a
    // count too large to be held.
    const std::string& texte_nb_etapes() const noexcept { return texte_nb_etapes_; }
    // The line that announces it, from 1.
    std::size_t ligne_nb_etapes() const noexcept { return ligne_nb_etapes_; }
    // The description's bytes as the route writes them (code page 1252, XML's
    // escapes left in), lines joined by LF; empty when there is none.
    std::string_view description_brute() const noexcept { return description_; }
    // The description as text: UTF-8, XML's escapes read (a reference to no
    // character XML allows as U+FFFD), control characters other than tab, LF and CR
    // dropped, blanks trimmed at both ends; "…" ends one that was cut, or left open.
    std::string description() const;

private:
    void chercher(std::string_view texte);
    // False when the line ends the description before it, to be read as any other.
    bool continuer_description(std::string_view texte, bool point);
    void garder(std::string_view texte);

    std::size_t numero_ligne_ = 0;
    std::optional<std::size_t> nb_etapes_;
    std::optional<std::string> annonce_illisible_;
    std::string texte_nb_etapes_;
    std::size_t ligne_nb_etapes_ = 0;
    bool vu_nb_etapes_ = false;
    bool vu_description_ = false;
    bool en_description_ = false;
    bool coupee_ = false;
    std::string description_;
};

// Bytes of the Windows code page 1252 as UTF-8; the five bytes it leaves undefined
// become U+FFFD.
std::string utf8_de_cp1252(std::string_view octets);

} // namespace conversion
