/*
 * Checks lecteur_lignes, which cuts a byte stream into lines, against reference::lignes_simples, a
 * plain byte-at-a-time reading. Every test goes through couper, which reads a string from a
 * stringbuf with a chosen buffer size and number of characters kept per line, and gathers the
 * lines the reader hands to its callback. Named cases pin down line ends, lone CRs, Ctrl-Z and
 * ordinary bytes. A random test and a 3 MB line then show that neither the buffer's edges nor a
 * line's length change the result.
 */
#include "conversion/lignes.hpp"
#include "tests/reference_lignes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using conversion::lecteur_lignes;
using namespace std::string_literals;

// Passed as the kept length, asks for whole lines; it is couper's default.
constexpr std::size_t entiere = lecteur_lignes::ligne_entiere;

std::vector<std::string> couper(const std::string& octets, std::size_t taille_tampon,
                                std::size_t longueur_gardee = entiere) {
    std::stringbuf source(octets);
    // The reader takes the kept length before the buffer size, the reverse of couper's parameter
    // order.
    lecteur_lignes lecteur(source, longueur_gardee, taille_tampon);
    std::vector<std::string> lignes;
    lecteur.pour_chaque_ligne([&](std::string_view ligne) { lignes.emplace_back(ligne); });
    return lignes;
}

struct cas_coupure {
    const char* nom;
    std::string octets;
    std::vector<std::string> lignes;
    friend void PrintTo(const cas_coupure& c, std::ostream* os) { *os << c.nom; }
};

class Coupure : public testing::TestWithParam<cas_coupure> {};

// The first n characters of each line.
std::vector<std::string> debuts(std::vector<std::string> lignes, std::size_t n) {
    for (std::string& l : lignes) {
        // Lines shorter than n stay as they are: with n = 2, "abc" becomes "ab", "a" stays "a" and
        // "" stays "".
        l.resize(std::min(l.size(), n));
    }
    return lignes;
}

// Every case is cut with several buffer sizes, so that each rule also meets the
// buffer's edge at every place in the input, and keeping lines whole or only their
// start; the plain reading agrees.
TEST_P(Coupure, DonneLesLignes) {
    const cas_coupure& c = GetParam();
    // The reference must itself give the table's lines, so a wrong table or a wrong reference
    // fails here first.
    EXPECT_EQ(reference::lignes_simples(c.octets), c.lignes);
    for (std::size_t taille : {1u, 2u, 3u, 5u, 65536u}) {
        // Keeping 0 characters still gives one empty line per line, so the count of lines is
        // checked apart from their content.
        for (std::size_t gardee : {entiere, std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
            EXPECT_EQ(couper(c.octets, taille, gardee), debuts(c.lignes, gardee))
                << "tampon de " << taille << ", " << gardee << " gardés";
        }
    }
}

// The rules the cases set: LF or CR LF ends a line, a lone CR is dropped, an empty input is one
// empty line, and a final line end adds no line. A Ctrl-Z opening a line ends the input; after
// text, it drops the rest of its line, and a second one on that line ends the input.
INSTANTIATE_TEST_SUITE_P(
    Lignes, Coupure,
    testing::Values(cas_coupure{"fichier_vide", "", {""}},
                    cas_coupure{"sans_fin_de_ligne", "abc", {"abc"}},
                    cas_coupure{"lf", "abc\n", {"abc"}}, cas_coupure{"cr_lf", "abc\r\n", {"abc"}},
                    cas_coupure{"melange", "a\nb\r\nc", {"a", "b", "c"}},
                    cas_coupure{"lignes_vides", "\n\r\n\n", {"", "", ""}},
                    cas_coupure{"cr_seul_ote", "a\rb\n", {"ab"}},
                    cas_coupure{"cr_avant_cr_lf", "a\r\r\nb", {"a", "b"}},
                    cas_coupure{"cr_final", "abc\r", {"abc"}},
                    cas_coupure{"cr_seulement", "\r\r\r", {""}},
                    cas_coupure{"ctrl_z_premier_octet",
                                "\x1a"
                                "abc\ndef",
                                {""}},
                    cas_coupure{"ctrl_z_en_debut_de_ligne", "a\n\x1a\nb", {"a"}},
                    cas_coupure{"ctrl_z_dernier_octet", "a\r\n\x1a", {"a"}},
                    cas_coupure{"ctrl_z_coupe_la_ligne",
                                "ab\x1a"
                                "cd\nef",
                                {"ab", "ef"}},
                    cas_coupure{"ctrl_z_puis_cr_lf", "ab\x1a\r\nef", {"ab", "ef"}},
                    cas_coupure{"second_ctrl_z_finit",
                                "ab\x1a"
                                "c\x1a"
                                "d\nef",
                                {"ab"}},
                    cas_coupure{"ctrl_z_puis_fin",
                                "ab\x1a"
                                "cd",
                                {"ab"}},
                    cas_coupure{"octets_ordinaires", "\0\x80\xff\t\x7f\n"s, {"\0\x80\xff\t\x7f"s}}),
    [](const auto& info) { return std::string(info.param.nom); });

// Long texts thick with line ends, lone CRs and Ctrl-Zs, placed so that they meet
// the buffer's edges: the lines are those of the plain byte-at-a-time reading, whole
// or cut to their start.
TEST(Lignes, CommeLaLectureOctetParOctet) {
    // A fixed seed gives the same 3000 texts on every run, so a failure can be replayed by its
    // essai number.
    std::mt19937 hasard(7);
    // LF and CR appear twice, so each is drawn twice as often as each other special byte.
    const char alphabet[] = {'\n', '\n', '\r', '\r', '\x1a', 'a', 'P', '\0'};
    for (int essai = 0; essai < 3000; ++essai) {
        std::string octets(hasard() % 700, 'x');
        const unsigned densite = 1 + hasard() % 60; // one special byte in so many
        for (char& c : octets) {
            if (hasard() % densite == 0) {
                c = alphabet[hasard() % sizeof alphabet];
            }
        }
        const std::vector<std::string> attendu = reference::lignes_simples(octets);
        for (std::size_t taille : {1u, 7u, 64u, 100u, 4096u}) {
            ASSERT_EQ(couper(octets, taille), attendu)
                << "essai " << essai << ", tampon de " << taille;
            const std::size_t gardee = hasard() % 40;
            ASSERT_EQ(couper(octets, taille, gardee), debuts(attendu, gardee))
                << "essai " << essai << ", tampon de " << taille << ", " << gardee << " gardés";
        }
    }
}

TEST(Lignes, UneLigneTresLongueEstLueEntiereOuParSonDebut) {
    // At 3,000,000 bytes the line spans about 733 fills of the 4096-byte buffer. With 256 kept,
    // only its start comes back and the next line "fin" is still found.
    const std::string longue(3'000'000, 'x');
    EXPECT_EQ(couper(longue + "\r\nfin", 4096), (std::vector<std::string>{longue, "fin"}));
    EXPECT_EQ(couper(longue + "\r\nfin", 4096, 256),
              (std::vector<std::string>{longue.substr(0, 256), "fin"}));
}

} // namespace
