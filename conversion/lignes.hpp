#pragma once

#include <cstddef>
#include <cstring>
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
        if (debut_ != fin_ && *debut_ != '\x1a') {
            const char* d = debut_;
            const auto* lf =
                static_cast<const char*>(std::memchr(d, '\n', static_cast<std::size_t>(fin_ - d)));
            if (lf != nullptr && lf < ctrl_z_) {
                const auto* cr = static_cast<const char*>(
                    std::memchr(d, '\r', static_cast<std::size_t>(lf - d)));
                if (cr == nullptr || cr + 1 == lf) {
                    debut_ = lf + 1;
                    return {d, static_cast<std::size_t>((cr != nullptr ? cr : lf) - d)};
                }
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
    std::string ligne_;
    bool texte_fini_ = false;
};

// Hands the text and CR LF to the output; a short write is an I/O failure.
void ecrire_ligne(std::streambuf& sortie, std::string_view texte);

} // namespace conversion
