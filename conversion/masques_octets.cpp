/*
 * Builds two 64-bit masks for each 64-byte block: one marks its LFs, the other its Ctrl-Zs and the
 * CRs not followed by LF. There are three ways to build them. AVX2 is used when the build is
 * x86-64 under GCC or Clang and the processor reports AVX2 at run time. SSE2 is used when the
 * build targets it. A byte loop serves otherwise, and masquer_blocs tries the three in that order.
 * Every way reads the byte just past a block, to tell whether its last CR is followed by LF.
 */
#include "masques_octets.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define RDN2PCX5_AVX2 1
#endif

namespace conversion {

namespace {

constexpr char lf = '\n';
constexpr char cr = '\r';
constexpr char ctrl_z = '\x1a';

#if defined(RDN2PCX5_AVX2)
// Twice the width of SSE2: the masks then take half the time.
__attribute__((target("avx2"), always_inline)) inline masques_bloc avx2(const char* p) noexcept {
    masques_bloc m;
    const __m256i lf32 = _mm256_set1_epi8(lf), cr32 = _mm256_set1_epi8(cr);
    const __m256i z32 = _mm256_set1_epi8(ctrl_z);
    // Two 32-byte halves; each half's 32-bit mask is shifted by i into place, so an LF at byte 40
    // is bit 8 of the second half and lands on bit 40.
    for (int i = 0; i < 64; i += 32) {
        const __m256i octets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        // Loading from one byte further pairs each byte with the next; for the second half this
        // reads p[64], the extra byte callers must supply.
        const __m256i suivants = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
        const __m256i cr_isole =
            _mm256_andnot_si256(_mm256_cmpeq_epi8(suivants, lf32), _mm256_cmpeq_epi8(octets, cr32));
        const __m256i irregulier = _mm256_or_si256(cr_isole, _mm256_cmpeq_epi8(octets, z32));
        // The cast to 32 unsigned bits comes first because movemask returns an int. Widening that
        // int directly would spread its sign bit, set when byte 31 is LF, into the upper 32 bits.
        m.lf |= std::uint64_t{static_cast<std::uint32_t>(
                    _mm256_movemask_epi8(_mm256_cmpeq_epi8(octets, lf32)))}
                << i;
        m.irregulier |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(irregulier))}
                        << i;
    }
    return m;
}

// Marked avx2 so the always_inline block function can be inlined into it; it is only reached once
// avx2_present is true.
__attribute__((target("avx2"))) void avx2_blocs(const char* p, std::size_t n,
                                                masques_bloc* m) noexcept {
    for (std::size_t i = 0; i < n; ++i) {
        m[i] = avx2(p + 64 * i);
    }
}

// Evaluated once at static initialisation; __builtin_cpu_init must come before
// __builtin_cpu_supports there.
const bool avx2_present = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

#if defined(__SSE2__)
inline masques_bloc sse2(const char* p) noexcept {
    masques_bloc m;
    const __m128i lf16 = _mm_set1_epi8(lf), cr16 = _mm_set1_epi8(cr), z16 = _mm_set1_epi8(ctrl_z);
    // Four 16-byte quarters, their masks shifted by 0, 16, 32 and 48.
    for (int i = 0; i < 64; i += 16) {
        const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i suivants = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i cr_isole =
            _mm_andnot_si128(_mm_cmpeq_epi8(suivants, lf16), _mm_cmpeq_epi8(octets, cr16));
        const __m128i irregulier = _mm_or_si128(cr_isole, _mm_cmpeq_epi8(octets, z16));
        m.lf |= std::uint64_t{static_cast<std::uint16_t>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(octets, lf16)))}
                << i;
        m.irregulier |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(irregulier))}
                        << i;
    }
    return m;
}
#endif

} // namespace

void masquer_blocs_portable(const char* p, std::size_t n, masques_bloc* m) noexcept {
    for (std::size_t b = 0; b < n; ++b, p += 64) {
        masques_bloc& mb = m[b] = {};
        for (int i = 0; i < 64; ++i) {
            mb.lf |= std::uint64_t{p[i] == lf} << i;
            // At i = 63 this reads the byte after the block.
            const bool cr_isole = p[i] == cr && p[i + 1] != lf;
            mb.irregulier |= std::uint64_t{cr_isole || p[i] == ctrl_z} << i;
        }
    }
}

bool masquer_blocs_sse2([[maybe_unused]] const char* p, [[maybe_unused]] std::size_t n,
                        [[maybe_unused]] masques_bloc* m) noexcept {
#if defined(__SSE2__)
    for (std::size_t i = 0; i < n; ++i) {
        m[i] = sse2(p + 64 * i);
    }
    return true;
#else
    return false;
#endif
}

bool masquer_blocs_avx2([[maybe_unused]] const char* p, [[maybe_unused]] std::size_t n,
                        [[maybe_unused]] masques_bloc* m) noexcept {
#if defined(RDN2PCX5_AVX2)
    if (avx2_present) {
        avx2_blocs(p, n, m);
        return true;
    }
#endif
    return false;
}

void masquer_blocs(const char* p, std::size_t n, masques_bloc* m) noexcept {
    // Each wrapper returns false when its way is absent, so the next one is tried.
    if (!masquer_blocs_avx2(p, n, m) && !masquer_blocs_sse2(p, n, m)) {
        masquer_blocs_portable(p, n, m);
    }
}

} // namespace conversion
