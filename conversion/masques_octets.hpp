#pragma once

#include <cstdint>

namespace conversion {

// The bytes that matter to line cutting, for the 64 bytes from p, which must have
// one more byte after them: bit i of `lf` is set where p[i] is LF, of `irregulier`
// where it is a Ctrl-Z or a CR not followed by LF. Looking at lines 64 bytes at a
// time, as bit masks, instead of a search call per line, took a third off a
// conversion's time.
struct masques_bloc {
    std::uint64_t lf = 0;
    std::uint64_t irregulier = 0;

    bool operator==(const masques_bloc&) const = default;
};

// With the widest vectors the processor has.
masques_bloc masquer(const char* p) noexcept;

// Each way on its own, for the tests; false when this processor or build has none.
masques_bloc masquer_portable(const char* p) noexcept;
bool masquer_sse2(const char* p, masques_bloc& m) noexcept;
bool masquer_avx2(const char* p, masques_bloc& m) noexcept;

} // namespace conversion
