#include "grandes_pages.hpp"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace conversion {

void* allouer_grand_bloc() {
    // Aligned on the large page, so that the whole block can be one.
    void* bloc = ::operator new (taille_grand_bloc, std::align_val_t{taille_grand_bloc});
#if defined(__linux__)
    ::madvise(bloc, taille_grand_bloc, MADV_HUGEPAGE); // only a hint: refused, small pages do
#endif
    return bloc;
}

void liberer_grand_bloc(void* bloc) noexcept {
    ::operator delete (bloc, std::align_val_t{taille_grand_bloc});
}

} // namespace conversion
