#pragma once

#include <cstddef>

namespace conversion {

// Blocks of `taille_grand_bloc` bytes, backed by one large page each where the
// system offers them: touching fresh memory a small page at a time costs more
// here than reading the route file (64 MB: 220 ms against 15 ms).
inline constexpr std::size_t taille_grand_bloc = std::size_t{2} << 20;

// Throws std::bad_alloc when the memory cannot be had.
void* allouer_grand_bloc();
void liberer_grand_bloc(void* bloc) noexcept;

} // namespace conversion
