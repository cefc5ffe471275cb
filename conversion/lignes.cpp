#include "lignes.hpp"

#include "erreur_es.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace conversion {

namespace {

constexpr char lf = '\n';
constexpr char cr = '\r';
constexpr char ctrl_z = '\x1a';

const char* chercher(const char* debut, const char* fin, char octet) {
    const void* p = std::memchr(debut, octet, static_cast<std::size_t>(fin - debut));
    return p != nullptr ? static_cast<const char*>(p) : fin;
}

} // namespace

lecteur_lignes::lecteur_lignes(std::streambuf& source, std::size_t taille_tampon)
    : source_(source), tampon_(new char[taille_tampon]), taille_tampon_(taille_tampon),
      masques_(new masques_bloc[taille_tampon / 64 + 1]) {}

bool lecteur_lignes::remplir() {
    const std::streamsize lus =
        source_.sgetn(tampon_.get(), static_cast<std::streamsize>(taille_tampon_));
    debut_ = tampon_.get();
    fin_ = debut_ + std::max<std::streamsize>(lus, 0);
    // The byte after a block tells whether a CR in its last place stands before an LF.
    nb_blocs_ = fin_ != debut_ ? static_cast<std::size_t>(fin_ - debut_ - 1) / 64 : 0;
    masquer_blocs(debut_, nb_blocs_, masques_.get());
    return debut_ != fin_;
}

// The first LF or Ctrl-Z from debut in the buffer, or its end.
const char* lecteur_lignes::coupure(const char* debut) const noexcept {
    return chercher(debut, chercher(debut, fin_, lf), ctrl_z);
}

// Every CR left in a line's text is dropped: before LF it belongs to the line end,
// anywhere else it does not count.
void lecteur_lignes::ajouter_sans_cr(const char* debut, const char* fin) {
    for (const char* p; (p = chercher(debut, fin, cr)) != fin; debut = p + 1) {
        ligne_.append(debut, p);
    }
    ligne_.append(debut, fin);
}

// Byte by byte where it matters: lines across the buffer's edge, lines holding a
// lone CR or a Ctrl-Z, and the text's end.
std::string_view lecteur_lignes::lire_ligne() {
    ligne_.clear();
    bool debut_de_ligne = true;
    for (;;) {
        if (debut_ == fin_ && !remplir()) {
            texte_fini_ = true;
            return ligne_;
        }
        if (debut_de_ligne && *debut_ == ctrl_z) {
            texte_fini_ = true;
            return {};
        }
        debut_de_ligne = false;

        const char* debut = debut_;
        const char* coupure = this->coupure(debut);
        if (coupure == fin_) {
            ajouter_sans_cr(debut, fin_);
            debut_ = fin_;
            continue;
        }
        debut_ = coupure + 1;
        if (*coupure == ctrl_z) {
            ajouter_sans_cr(debut, coupure);
            passer_reste_ligne();
            return ligne_;
        }
        if (ligne_.empty()) {
            // Wholly in the buffer just filled, at most a CR before its LF.
            const char* premier_cr = chercher(debut, coupure, cr);
            if (premier_cr + 1 >= coupure) {
                return {debut, static_cast<std::size_t>(premier_cr - debut)};
            }
        }
        ajouter_sans_cr(debut, coupure);
        return ligne_;
    }
}

void lecteur_lignes::passer_reste_ligne() {
    for (;;) {
        if (debut_ == fin_ && !remplir()) {
            texte_fini_ = true;
            return;
        }
        const char* coupure = this->coupure(debut_);
        if (coupure == fin_) {
            debut_ = fin_;
            continue;
        }
        debut_ = coupure + 1;
        if (*coupure == ctrl_z) {
            texte_fini_ = true;
        }
        return;
    }
}

// The buffer is used up: the text ends with the source or at a Ctrl-Z after it.
bool lecteur_lignes::fin_du_tampon() {
    texte_fini_ = !remplir() || *debut_ == ctrl_z;
    return texte_fini_;
}

void remettre(std::streambuf& sortie, std::string_view octets) {
    const auto taille = static_cast<std::streamsize>(octets.size());
    if (sortie.sputn(octets.data(), taille) != taille) {
        throw erreur_es(EIO, genre_echec::autre);
    }
}

void ecrire_ligne(std::streambuf& sortie, std::string_view texte) {
    remettre(sortie, texte);
    remettre(sortie, {"\r\n", 2});
}

} // namespace conversion
