#include "lignes.hpp"

#include <algorithm>
#include <cstring>

namespace conversion {

namespace {

constexpr char lf = '\n';
constexpr char cr = '\r';
constexpr char ctrl_z = '\x1a';

// The first `octet` in [debut, fin), or fin.
const char* chercher(const char* debut, const char* fin, char octet) {
    const void* p = std::memchr(debut, octet, static_cast<std::size_t>(fin - debut));
    return p != nullptr ? static_cast<const char*>(p) : fin;
}

} // namespace

lecteur_lignes::lecteur_lignes(std::streambuf& source, std::size_t longueur_gardee,
                               std::size_t taille_tampon)
    : source_(source), longueur_gardee_(longueur_gardee), tampon_(new char[taille_tampon]),
      taille_tampon_(taille_tampon) {}

// The buffer is used up: true when the source gave more.
bool lecteur_lignes::remplir() {
    const std::streamsize lus =
        source_.sgetn(tampon_.get(), static_cast<std::streamsize>(taille_tampon_));
    debut_ = tampon_.get();
    fin_ = debut_ + std::max<std::streamsize>(lus, 0);
    ctrl_z_ = chercher(debut_, fin_, ctrl_z);
    return debut_ != fin_;
}

// Adds [debut, fin) to the kept line, without its CRs, up to the length kept.
void lecteur_lignes::garder(const char* debut, const char* fin) {
    while (debut != fin && ligne_.size() < longueur_gardee_) {
        const char* p = chercher(debut, fin, cr);
        ligne_.append(
            debut, std::min(static_cast<std::size_t>(p - debut), longueur_gardee_ - ligne_.size()));
        debut = p == fin ? fin : p + 1;
    }
}

std::string_view lecteur_lignes::lire_ligne() {
    ligne_.clear();
    // Only the text's first line can start with Ctrl-Z: fin_du_texte sees the others.
    if (!disponible() || *debut_ == ctrl_z) {
        texte_fini_ = true;
        return {};
    }
    for (;;) {
        const char* fin_ligne = chercher(debut_, fin_, lf);
        const char* coupure = std::min(ctrl_z_, fin_ligne);
        if (ligne_.empty() && coupure == fin_ligne && fin_ligne != fin_) {
            // Nearly every line: whole in the buffer, no CR but the one before its LF.
            const char* debut = debut_;
            const char* limite =
                debut + std::min(static_cast<std::size_t>(fin_ligne - debut), longueur_gardee_);
            const char* premier_cr = chercher(debut, limite, cr);
            if (premier_cr == limite || premier_cr + 1 == fin_ligne) {
                debut_ = fin_ligne + 1;
                return {debut, static_cast<std::size_t>(premier_cr - debut)};
            }
        }
        garder(debut_, coupure);
        if (coupure != fin_ligne) {
            debut_ = coupure + 1;
            ctrl_z_ = chercher(debut_, fin_, ctrl_z);
            passer_reste_ligne();
            return ligne_;
        }
        if (fin_ligne != fin_) {
            debut_ = fin_ligne + 1;
            return ligne_;
        }
        debut_ = fin_;
        if (!disponible()) { // a last line without a line end
            texte_fini_ = true;
            return ligne_;
        }
    }
}

// After a Ctrl-Z inside a line: up to its line end, or to a second Ctrl-Z, which
// ends the text.
void lecteur_lignes::passer_reste_ligne() {
    while (disponible()) {
        const char* fin_ligne = chercher(debut_, fin_, lf);
        if (ctrl_z_ < fin_ligne) {
            texte_fini_ = true;
            return;
        }
        if (fin_ligne != fin_) {
            debut_ = fin_ligne + 1;
            return;
        }
        debut_ = fin_;
    }
    texte_fini_ = true;
}

} // namespace conversion
