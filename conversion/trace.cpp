/*
 * Allocates a track's points in blocks that never move. The first block comes from new[] with
 * capacite_depart points, and the next ones from the large-block allocator; each is freed by the
 * deleter that matches its source.
 */
#include "trace.hpp"

#include "grandes_pages.hpp"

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
    dernier_ = blocs_.back().points.get();
    place_ = capacite_depart;
}

void trace::nouveau_bloc() {
    // Points hold only bytes: the block's memory is theirs as it comes.
    auto* points = static_cast<point_trace*>(allouer_grand_bloc());
    blocs_.push_back({{points, liberer{true}}, points_par_grand_bloc});
    dernier_ = points;
    place_ = points_par_grand_bloc;
}

const point_trace& trace::point(std::size_t k) const noexcept {
    // Walks the blocks by capacity, since they differ in size: the first holds capacite_depart
    // points, and the others points_par_grand_bloc.
    std::size_t i = k - 1;
    for (const bloc& b : blocs_) {
        if (i < b.capacite) {
            return b.points[i];
        }
        i -= b.capacite;
    }
    return dernier_[-1];
}

} // namespace conversion
