#include "memoire_extensible.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace conversion {

namespace {

// Ordinary heap memory, for short routes and where the system offers no remapping.
char* agrandir_tas(char* bloc, std::size_t& capacite, std::size_t au_moins) {
    std::size_t nouvelle = std::max(capacite, std::size_t{4096});
    while (nouvelle < au_moins) {
        nouvelle *= 2;
    }
    char* agrandi = static_cast<char*>(std::realloc(bloc, nouvelle));
    if (agrandi == nullptr) {
        throw std::bad_alloc();
    }
    capacite = nouvelle;
    return agrandi;
}

} // namespace

#if defined(__linux__)

namespace {

constexpr std::size_t grande_page = std::size_t{2} << 20;
// Below this a table stays on the heap: a short route then costs a few small pages
// instead of a whole large page cleared for each table (10 MB for 10^3 points).
constexpr std::size_t seuil_grandes_pages = std::size_t{128} << 10;
// Address space taken when a table leaves the heap: untouched, it costs nothing, and
// a block that never moves keeps its large pages.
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

// A large block is mapped by hand: it grows by remapping, without a copy, and large
// pages make its first touch cheap (only a hint: where the system declines, small
// pages serve).
void memoire_extensible::agrandir(std::size_t au_moins) {
    if (!projete_ && au_moins <= seuil_grandes_pages) {
        bloc_ = agrandir_tas(bloc_, capacite_, au_moins);
        return;
    }
    void* bloc = MAP_FAILED;
    std::size_t capacite = 0;
    if (!projete_) {
        capacite = std::max(au_moins, reserve_initiale);
        bloc = reserver_aligne(capacite);
        if (bloc == MAP_FAILED) { // little address space to spare: start small
            capacite = au_moins;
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
    // Before anything touches it: a large page's worth of memory first touched
    // without the hint keeps small pages (was 2 MB of each table, 14 ms of 28 at 10^5 points).
    ::madvise(bloc, capacite, MADV_HUGEPAGE);
    if (!projete_) { // leaving the heap
        if (bloc_ != nullptr) {
            std::memcpy(bloc, bloc_, capacite_);
        }
        std::free(bloc_);
        projete_ = true;
    }
    bloc_ = static_cast<char*>(bloc);
    capacite_ = capacite;
}

memoire_extensible::~memoire_extensible() {
    if (projete_) {
        ::munmap(bloc_, capacite_);
    } else {
        std::free(bloc_);
    }
}

#else

void memoire_extensible::agrandir(std::size_t au_moins) {
    bloc_ = agrandir_tas(bloc_, capacite_, au_moins);
}

memoire_extensible::~memoire_extensible() {
    std::free(bloc_);
}

#endif

} // namespace conversion
