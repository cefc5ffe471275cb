#pragma once

#include "masques_octets.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace conversion {

// Cuts a byte stream into lines: LF or CR LF ends a line, any other CR is dropped,
// Ctrl-Z at a line's start ends the text and inside a line cuts the rest of it.
class lecteur_lignes {
public:
    explicit lecteur_lignes(std::streambuf& source, std::size_t taille_tampon = 1 << 16);

    // Hands every line of the text, without its end, in order, to
    // traiter(std::string_view). The view lives only during that call: the next
    // line may overwrite its bytes. An empty source reads as one empty line.
    template <class Traitement> void pour_chaque_ligne(Traitement&& traiter) {
        do {
            lignes_regulieres(traiter);
            traiter(lire_ligne());
        } while (!fin_du_texte());
    }

private:
    // The next line, byte by byte where it matters; valid until the next call.
    // At the end of the source it is empty.
    std::string_view lire_ligne();
    // True once nothing is left to read or the next line starts with Ctrl-Z.
    bool fin_du_texte() {
        if (!texte_fini_ && debut_ != fin_) {
            texte_fini_ = *debut_ == '\x1a';
            return texte_fini_;
        }
        return texte_fini_ || fin_du_tampon();
    }

    // Hands over the lines that lie wholly in the buffer's masked blocks, with at
    // most a CR before their LF, and after which the text goes on; stops before any
    // other. Taking them straight from the LF bits halves the time lines cost
    // (21 ms to 10 ms for the 4 million lines of a 10^6-point route).
    template <class Traitement> void lignes_regulieres(Traitement& traiter) {
        const char* d = debut_;
        if (d == fin_) { // nothing read yet, or the buffer used up
            return;
        }
        const auto rang = static_cast<std::size_t>(d - tampon_.get());
        std::size_t b = rang / 64;
        if (b >= nb_blocs_) {
            return;
        }
        const std::uint64_t restants = ~std::uint64_t{0} << (rang % 64);
        std::uint64_t fins = masques_[b].lf & restants;
        std::uint64_t irreguliers = masques_[b].irregulier & restants;
        for (;;) {
            for (; fins != 0; fins &= fins - 1) {
                const std::uint64_t jusqu_a_lf = fins ^ (fins - 1);
                const char* lf = tampon_.get() + b * 64 + std::countr_zero(fins);
                // A masked block always has a byte after it.
                if ((irreguliers & jusqu_a_lf) != 0 || lf[1] == '\x1a') {
                    debut_ = d;
                    return;
                }
                const bool cr = lf != d && lf[-1] == '\r';
                traiter(std::string_view(d, static_cast<std::size_t>(lf - d) - (cr ? 1 : 0)));
                d = lf + 1;
            }
            if (irreguliers != 0 || ++b == nb_blocs_) {
                debut_ = d;
                return;
            }
            fins = masques_[b].lf;
            irreguliers = masques_[b].irregulier;
        }
    }

    bool remplir();
    bool fin_du_tampon();
    void passer_reste_ligne();
    const char* coupure(const char* debut) const noexcept;
    void ajouter_sans_cr(const char* debut, const char* fin);

    std::streambuf& source_;
    std::unique_ptr<char[]> tampon_;
    std::size_t taille_tampon_;
    const char* debut_ = nullptr;
    const char* fin_ = nullptr;
    // The buffer's blocks of 64 bytes that have a byte after them: where LFs stand,
    // and Ctrl-Zs and CRs not before an LF.
    std::unique_ptr<masques_bloc[]> masques_;
    std::size_t nb_blocs_ = 0;
    std::string ligne_;
    bool texte_fini_ = false;
};

// Hands the text and CR LF to the output; a short write is an I/O failure.
void ecrire_ligne(std::streambuf& sortie, std::string_view texte);
// Hands bytes to the output as they are; a short write is an I/O failure.
void remettre(std::streambuf& sortie, std::string_view octets);

} // namespace conversion
