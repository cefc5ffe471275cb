#include "memoire_extensible.hpp"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace conversion {

#if defined(__linux__)

namespace {

constexpr std::size_t grande_page = std::size_t{2} << 20;

} // namespace

// Mapped by hand: a large block then grows by remapping, and large pages make
// its first touch cheap (only a hint: where the system declines, small pages serve).
void memoire_extensible::agrandir(std::size_t au_moins) {
    std::size_t capacite = capacite_ < 65536 ? 65536 : capacite_;
    while (capacite < au_moins) {
        capacite *= 2;
    }
    void* bloc = bloc_ == nullptr ? ::mmap(nullptr, capacite, PROT_READ | PROT_WRITE,
                                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                  : ::mremap(bloc_, capacite_, capacite, MREMAP_MAYMOVE);
    if (bloc == MAP_FAILED) {
        throw std::bad_alloc();
    }
    bloc_ = static_cast<char*>(bloc);
    capacite_ = capacite;
    if (capacite >= grande_page) {
        ::madvise(bloc_, capacite_, MADV_HUGEPAGE);
    }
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
