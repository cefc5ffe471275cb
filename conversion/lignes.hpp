#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace conversion {

// Cuts a byte stream into lines: LF ends a line and every CR is left out of it (a
// CR before LF belongs to the line end, any other does not count); Ctrl-Z at a
// line's start ends the text, inside a line it cuts the rest of that line.
class lecteur_lignes {
public:
    static constexpr std::size_t ligne_entiere = std::numeric_limits<std::size_t>::max();

    // Each line is handed over as its first `longueur_gardee` characters; the rest
    // of it is passed over without being kept.
    explicit lecteur_lignes(std::streambuf& source, std::size_t longueur_gardee = ligne_entiere,
                            std::size_t taille_tampon = std::size_t{1} << 16);

    // Hands every line of the text, in order, to traiter(std::string_view). The view
    // lives only during that call. An empty source reads as one empty line.
    template <class Traitement> void pour_chaque_ligne(Traitement&& traiter) {
        do {
            traiter(lire_ligne());
        } while (!fin_du_texte());
    }

private:
    std::string_view lire_ligne();
    // Whether another line follows the one just read; may fill the buffer again, so
    // it is asked only once that line has been used.
    bool fin_du_texte() {
        if (!texte_fini_) {
            texte_fini_ = !disponible() || *debut_ == '\x1a';
        }
        return texte_fini_;
    }
    bool disponible() { return debut_ != fin_ || remplir(); }
    bool remplir();
    void garder(const char* debut, const char* fin);
    void passer_reste_ligne();

    std::streambuf& source_;
    std::size_t longueur_gardee_;
    std::unique_ptr<char[]> tampon_;
    std::size_t taille_tampon_;
    const char* debut_ = nullptr;
    const char* fin_ = nullptr;
    // The buffer's next Ctrl-Z from debut_, or fin_: looked for once a buffer and
    // after each one passed, not once a line.
    const char* ctrl_z_ = nullptr;
    std::string ligne_; // a line that crosses the buffer's edge or holds a CR to drop
    bool texte_fini_ = false;
};

} // namespace conversion
