#pragma once

#include <cstddef>
#include <cstdlib>

namespace conversion {

// Raw memory that grows without a copy where the system can remap it. Touching
// fresh memory a small page at a time can cost more than reading the whole route
// file, so large blocks ask for large pages.
class memoire_extensible {
public:
    memoire_extensible() = default;
    memoire_extensible(const memoire_extensible&) = delete;
    memoire_extensible& operator=(const memoire_extensible&) = delete;
    ~memoire_extensible();

    char* donnees() const noexcept { return bloc_; }

    // Keeps the contents; throws std::bad_alloc when the memory cannot be had.
    void etendre(std::size_t au_moins) {
        if (au_moins > capacite_) {
            agrandir(au_moins);
        }
    }

private:
    void agrandir(std::size_t au_moins);

    char* bloc_ = nullptr;
    std::size_t capacite_ = 0;
    bool projete_ = false; // mapped by hand rather than on the heap
};

} // namespace conversion
