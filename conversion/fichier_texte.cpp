#include "fichier_texte.hpp"

#include "fichier_systeme.hpp"

namespace conversion {

fichier_lecture::fichier_lecture(std::unique_ptr<etat> e) : etat_(std::move(e)) {}
fichier_lecture::fichier_lecture(fichier_lecture&&) noexcept = default;
fichier_lecture& fichier_lecture::operator=(fichier_lecture&&) noexcept = default;
fichier_lecture::~fichier_lecture() = default;

std::streambuf& fichier_lecture::flux() {
    return etat_->tampon;
}

void fichier_lecture::fermer() {
    if (const int code = etat_->fichier.relacher(); code != 0) {
        echouer_systeme(code);
    }
}

fichier_ecriture::fichier_ecriture(std::unique_ptr<etat> e) : etat_(std::move(e)) {}
fichier_ecriture::fichier_ecriture(fichier_ecriture&&) noexcept = default;
fichier_ecriture& fichier_ecriture::operator=(fichier_ecriture&&) noexcept = default;

fichier_ecriture::~fichier_ecriture() {
    if (etat_) {
        etat_->tampon.vider();
    }
}

std::streambuf& fichier_ecriture::flux() {
    return etat_->tampon;
}

void fichier_ecriture::fermer() {
    // The file is released even when its last block cannot be written.
    const int code_vidage = etat_->tampon.vider();
    const int code_fermeture = etat_->fichier.relacher();
    if (code_vidage != 0) {
        echouer_systeme(code_vidage);
    }
    if (code_fermeture != 0) {
        echouer_systeme(code_fermeture);
    }
}

} // namespace conversion
