#include "table_textes.hpp"

#include <cstring>
#include <new>

namespace conversion {

table_textes::table_textes(std::size_t capacite) {
    fins_.reserve(capacite);
}

void table_textes::reserver(std::size_t nb_octets) {
    if (nb_octets <= capacite_octets_) {
        return;
    }
    std::size_t capacite = capacite_octets_ < 4096 ? 4096 : capacite_octets_;
    while (capacite < nb_octets) {
        capacite *= 2;
    }
    char* bloc = static_cast<char*>(std::realloc(octets_.get(), capacite));
    if (bloc == nullptr) {
        throw std::bad_alloc();
    }
    octets_.release();
    octets_.reset(bloc);
    capacite_octets_ = capacite;
}

void table_textes::ajouter(std::string_view texte) {
    reserver(nb_octets_ + texte.size());
    if (!texte.empty()) {
        std::memcpy(octets_.get() + nb_octets_, texte.data(), texte.size());
    }
    nb_octets_ += texte.size();
    fins_.push_back(nb_octets_);
}

void table_textes::remplacer_dernier(std::string_view texte) {
    nb_octets_ = fins_.size() > 1 ? fins_[fins_.size() - 2] : 0;
    fins_.pop_back();
    ajouter(texte);
}

std::string_view table_textes::operator[](std::size_t emplacement) const noexcept {
    const std::size_t debut = emplacement > 1 ? fins_[emplacement - 2] : 0;
    return {octets_.get() + debut, fins_[emplacement - 1] - debut};
}

} // namespace conversion
