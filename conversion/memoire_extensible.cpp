#include "memoire_extensible.hpp"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace conversion {

#if defined(__linux__)

namespace {

constexpr std::size_t grande_page = std::size_t{2} << 20;
// Address space taken at the first growth: untouched, it costs nothing, and a
// block that never moves keeps its large pages.
constexpr std::size_t reserve_initiale = std::size_t{256} << 20;

// A block aligned on a large page, so that all of it can be backed by them.
void* reserver_aligne(std::size_t taille) {
    void* brut = ::mmap(nullptr, taille + grande_page, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (brut == MAP_FAILED) {
        return MAP_FAILED;
    }
    const auto adresse = reinterpret_cast<std::uintptr_t>(brut);
    const std::uintptr_t debut = (adresse + grande_page - 1) & ~(grande_page - 1);
    if (debut != adresse) {
        ::munmap(brut, debut - adresse);
    }
    ::munmap(reinterpret_cast<void*>(debut + taille), adresse + grande_page - debut);
    return reinterpret_cast<void*>(debut);
}

} // namespace

// Mapped by hand: a large block grows by remapping, without a copy, and large
// pages make its first touch cheap (only a hint: where the system declines, small
// pages serve).
void memoire_extensible::agrandir(std::size_t au_moins) {
    void* bloc = MAP_FAILED;
    std::size_t capacite = 0;
    if (bloc_ == nullptr) {
        capacite = std::max(au_moins, reserve_initiale);
        bloc = reserver_aligne(capacite);
        if (bloc == MAP_FAILED) { // little address space to spare: start small
            capacite = std::max(au_moins, std::size_t{65536});
            bloc = reserver_aligne(capacite);
        }
    } else {
        capacite = capacite_;
        while (capacite < au_moins) {
            capacite *= 2;
        }
        bloc = ::mremap(bloc_, capacite_, capacite, MREMAP_MAYMOVE);
    }
    if (bloc == MAP_FAILED) {
        throw std::bad_alloc();
    }
    bloc_ = static_cast<char*>(bloc);
    capacite_ = capacite;
    ::madvise(bloc_, capacite_, MADV_HUGEPAGE);
}

memoire_extensible::~memoire_extensible() {
    if (bloc_ != nullptr) {
        ::munmap(bloc_, capacite_);
    }
}

#else

void memoire_extensible::agrandir(std::size_t au_moins) {
    std::size_t capacite = capacite_ < 65536 ? 65536 : capacite_;
    while (capacite < au_moins) {
        capacite *= 2;
    }
    char* bloc = static_cast<char*>(std::realloc(bloc_, capacite));
    if (bloc == nullptr) {
        throw std::bad_alloc();
    }
    bloc_ = bloc;
    capacite_ = capacite;
}

memoire_extensible::~memoire_extensible() {
    std::free(bloc_);
}

#endif

} // namespace conversion
