#include "trace.hpp"

#include "caracteres.hpp"
#include "grandes_pages.hpp"

#include <cstring>
#include <new>

namespace conversion {

namespace {

constexpr std::size_t points_par_grand_bloc = taille_grand_bloc / sizeof(point_trace);

} // namespace

void trace::liberer::operator()(point_trace* p) const noexcept {
    if (grand_bloc) {
        liberer_grand_bloc(p);
    } else {
        delete[] p;
    }
}

trace::trace() {
    blocs_.push_back({{new point_trace[capacite_depart], liberer{false}}, capacite_depart});
    place_ = capacite_depart;
}

void trace::nouveau_bloc() {
    // Points hold only bytes: the block's memory is theirs as it comes.
    auto* points = static_cast<point_trace*>(allouer_grand_bloc());
    blocs_.push_back({{points, liberer{true}}, points_par_grand_bloc});
    place_ = points_par_grand_bloc;
}

const point_trace& trace::point(std::size_t k) const noexcept {
    std::size_t i = k - 1;
    for (const bloc& b : blocs_) {
        if (i < b.capacite) {
            return b.points[i];
        }
        i -= b.capacite;
    }
    return *dernier_;
}

void trace::ajouter_position(std::string_view ligne) {
    if (place_ == 0) {
        nouveau_bloc();
    }
    point_trace& p = blocs_.back().points[blocs_.back().capacite - place_];
    --place_;
    ++nb_points_;
    dernier_ = &p;

    const std::string_view colonnes = caracteres(ligne, 13, 31);
    p.nb_colonnes = static_cast<std::uint8_t>(colonnes.size());
    if (!colonnes.empty()) { // an empty text may point nowhere
        std::memcpy(p.colonnes.data(), colonnes.data(), colonnes.size());
    }
    p.nb_altitude = 0;
}

void trace::fixer_altitude(std::string_view texte) {
    if (dernier_ == nullptr) {
        return;
    }
    texte = texte.substr(0, dernier_->altitude.size());
    dernier_->nb_altitude = static_cast<std::uint8_t>(texte.size());
    if (!texte.empty()) {
        std::memcpy(dernier_->altitude.data(), texte.data(), texte.size());
    }
}

} // namespace conversion
