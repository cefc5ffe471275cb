/*
 * Checks the functions that turn each 64-byte block into two bit masks, where bit i stands for
 * byte i: lf for LF bytes and irregulier for lone CRs and Ctrl-Z. The portable version is the
 * reference. The SSE2 and AVX2 versions, when they return true, and the dispatching masquer_blocs
 * must give the same masks on edge cases and on random blocks.
 */
#include "conversion/masques_octets.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using conversion::masques_bloc;

// 65 bytes: the block and the byte after it.
std::string bloc(std::vector<std::pair<int, char>> octets, char fond = 'a') {
    // The 65th byte lets a CR in the block's last place be judged by what follows it.
    std::string b(65, fond);
    for (const auto& [i, c] : octets) {
        b[static_cast<std::size_t>(i)] = c;
    }
    return b;
}

std::uint64_t bits(std::initializer_list<int> rangs) {
    std::uint64_t m = 0;
    for (int r : rangs) {
        m |= std::uint64_t{1} << r;
    }
    return m;
}

// Every way the processor offers gives what the byte-at-a-time reading gives, for
// the blocks of b but its last byte.
void comparer(const std::string& b) {
    // The last byte belongs to no block: 257 bytes give 4 blocks.
    const std::size_t n = (b.size() - 1) / 64;
    std::vector<masques_bloc> attendu(n), m(n);
    conversion::masquer_blocs_portable(b.data(), n, attendu.data());
    if (conversion::masquer_blocs_sse2(b.data(), n, m.data())) {
        EXPECT_EQ(m, attendu) << "SSE2";
    }
    if (conversion::masquer_blocs_avx2(b.data(), n, m.data())) {
        EXPECT_EQ(m, attendu) << "AVX2";
    }
    conversion::masquer_blocs(b.data(), n, m.data());
    EXPECT_EQ(m, attendu);
}

masques_bloc masquer_portable(const std::string& b) {
    masques_bloc m;
    conversion::masquer_blocs_portable(b.data(), 1, &m);
    return m;
}

TEST(MasquesOctets, CasAuxBords) {
    struct cas {
        const char* nom;
        std::string octets;
        std::uint64_t lf, irregulier;
    };
    // A CR LF marks only its LF. A CR in place 63 is lone only if the byte after the block is not
    // LF, and that LF is never marked. In CR CR LF, the first CR is the lone one.
    const std::vector<cas> table{
        {"rien", bloc({}), 0, 0},
        {"CR LF", bloc({{9, '\r'}, {10, '\n'}}), bits({10}), 0},
        {"CR seul", bloc({{9, '\r'}}), 0, bits({9})},
        {"CR LF à cheval sur 16", bloc({{15, '\r'}, {16, '\n'}}), bits({16}), 0},
        {"CR LF à cheval sur 32", bloc({{31, '\r'}, {32, '\n'}}), bits({32}), 0},
        {"CR en dernier, LF après le bloc", bloc({{63, '\r'}, {64, '\n'}}), 0, 0},
        {"CR en dernier, rien après", bloc({{63, '\r'}}), 0, bits({63})},
        {"LF après le bloc seulement", bloc({{64, '\n'}}), 0, 0},
        {"Ctrl-Z", bloc({{0, '\x1a'}, {40, '\x1a'}}), 0, bits({0, 40})},
        {"CR CR LF", bloc({{20, '\r'}, {21, '\r'}, {22, '\n'}}), bits({22}), bits({20})},
        {"tout LF", std::string(65, '\n'), ~std::uint64_t{0}, 0},
        {"tout CR", std::string(65, '\r'), 0, ~std::uint64_t{0}},
        {"octets hauts", bloc({{5, '\n'}}, '\xff'), bits({5}), 0},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        const masques_bloc m = masquer_portable(c.octets);
        EXPECT_EQ(m.lf, c.lf);
        EXPECT_EQ(m.irregulier, c.irregulier);
        comparer(c.octets);
    }
}

TEST(MasquesOctets, BlocsAuHasard) {
    std::mt19937 hasard(42);
    const char alphabet[] = {'\n', '\r', '\x1a', 'a', '\0', '\xff'};
    for (int essai = 0; essai < 20000; ++essai) {
        // One to four blocks, so that a CR also meets the edge between two blocks.
        std::string b(64 * (1 + hasard() % 4) + 1, 'a');
        for (char& c : b) {
            c = alphabet[hasard() % sizeof alphabet];
        }
        comparer(b);
        // Stops at the first failing draw rather than repeating its failure up to 20000 times.
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
