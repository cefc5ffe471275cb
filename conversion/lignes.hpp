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

    // The next line without its end; valid until the next call on this reader.
    // At the end of the source it is empty, so an empty stream reads as one empty line.
    std::string_view lire_ligne() {
        // Most lines lie wholly in the buffer, with at most a CR before their LF.
        const char* d = debut_;
        if (d != fin_ && *d != '\x1a') {
            if (const char* lf = fin_reguliere(d)) {
                debut_ = lf + 1;
                const bool cr = lf != d && lf[-1] == '\r';
                return {d, static_cast<std::size_t>(lf - d) - (cr ? 1 : 0)};
            }
        }
        return lire_ligne_morcelee();
    }
    // True once nothing is left to read or the next line starts with Ctrl-Z.
    bool fin_du_texte() {
        if (!texte_fini_ && debut_ != fin_) {
            texte_fini_ = *debut_ == '\x1a';
            return texte_fini_;
        }
        return texte_fini_ || fin_du_tampon();
    }

private:
    // The LF that ends the line starting at d, when nothing but a CR just before it
    // calls for care on the way; otherwise null. Bytes are looked at 64 at a time,
    // through the masks of the buffer's blocks.
    const char* fin_reguliere(const char* d) const noexcept {
        const auto rang = static_cast<std::size_t>(d - tampon_.get());
        std::size_t b = rang / 64;
        if (b >= nb_blocs_) {
            return nullptr;
        }
        std::uint64_t restants = ~std::uint64_t{0} << (rang % 64);
        for (;;) {
            const std::uint64_t fins = masques_[b].lf & restants;
            const std::uint64_t irreguliers = masques_[b].irregulier & restants;
            if (fins != 0) {
                const std::uint64_t jusqu_a_lf = fins ^ (fins - 1);
                return (irreguliers & jusqu_a_lf) != 0
                           ? nullptr
                           : tampon_.get() + b * 64 + std::countr_zero(fins);
            }
            if (irreguliers != 0 || ++b == nb_blocs_) {
                return nullptr;
            }
            restants = ~std::uint64_t{0};
        }
    }

    bool remplir();
    bool fin_du_tampon();
    std::string_view lire_ligne_morcelee();
    void passer_reste_ligne();
    const char* apres(const char* p);
    void ajouter_sans_cr(const char* debut, const char* fin);

    std::streambuf& source_;
    std::unique_ptr<char[]> tampon_;
    std::size_t taille_tampon_;
    const char* debut_ = nullptr;
    const char* fin_ = nullptr;
    const char* ctrl_z_ = nullptr; // The next Ctrl-Z in the buffer, or fin_.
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
