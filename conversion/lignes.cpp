#include "lignes.hpp"

#include "erreur_es.hpp"

#include <cerrno>
#include <cstring>

namespace conversion {

namespace {

constexpr char lf = '\n';
constexpr char cr = '\r';
constexpr char ctrl_z = '\x1a';

const char* chercher_fin_ou_coupure(const char* p, const char* fin) {
    while (p != fin && *p != lf && *p != cr && *p != ctrl_z) {
        ++p;
    }
    return p;
}

} // namespace

lecteur_lignes::lecteur_lignes(std::streambuf& source, std::size_t taille_tampon)
    : source_(source), tampon_(new char[taille_tampon]), taille_tampon_(taille_tampon) {}

bool lecteur_lignes::remplir() {
    const std::streamsize lus =
        source_.sgetn(tampon_.get(), static_cast<std::streamsize>(taille_tampon_));
    if (lus <= 0) {
        debut_ = fin_ = tampon_.get();
        return false;
    }
    debut_ = tampon_.get();
    fin_ = debut_ + lus;
    return true;
}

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

        const char* p = chercher_fin_ou_coupure(debut_, fin_);
        if (p == fin_) {
            ligne_.append(debut_, p);
            debut_ = p;
            continue;
        }
        const bool cr_lf = *p == cr && p + 1 != fin_ && p[1] == lf;
        if (*p == lf || cr_lf) {
            std::string_view ligne;
            if (ligne_.empty()) {
                ligne = {debut_, static_cast<std::size_t>(p - debut_)};
            } else {
                ligne_.append(debut_, p);
                ligne = ligne_;
            }
            debut_ = p + (cr_lf ? 2 : 1);
            return ligne;
        }
        ligne_.append(debut_, p);
        debut_ = p + 1;
        if (*p == ctrl_z) {
            passer_reste_ligne();
            return ligne_;
        }
        // A CR not followed by LF (or at the buffer's edge: the next turn sees the LF).
    }
}

void lecteur_lignes::passer_reste_ligne() {
    for (;;) {
        if (debut_ == fin_ && !remplir()) {
            texte_fini_ = true;
            return;
        }
        const char* p = debut_;
        while (p != fin_ && *p != lf && *p != ctrl_z) {
            ++p;
        }
        if (p == fin_) {
            debut_ = p;
            continue;
        }
        debut_ = p + 1;
        if (*p == ctrl_z) {
            texte_fini_ = true;
        }
        return;
    }
}

bool lecteur_lignes::fin_du_texte() {
    if (!texte_fini_ && ((debut_ == fin_ && !remplir()) || *debut_ == ctrl_z)) {
        texte_fini_ = true;
    }
    return texte_fini_;
}

void ecrire_ligne(std::streambuf& sortie, std::string_view texte) {
    static constexpr char fin_de_ligne[] = {cr, lf};
    const auto taille = static_cast<std::streamsize>(texte.size());
    if (sortie.sputn(texte.data(), taille) != taille || sortie.sputn(fin_de_ligne, 2) != 2) {
        throw erreur_es(EIO, genre_echec::autre);
    }
}

} // namespace conversion
