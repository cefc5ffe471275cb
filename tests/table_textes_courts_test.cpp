#include "conversion/table_textes_courts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using conversion::table_textes_courts;

// Each rewrite of the last slot, whatever its length, leaves it holding exactly the
// new text and leaves the slots before it alone.
TEST(TableTextesCourts, RemplacerLeDernierNeToucheQueLui) {
    struct cas {
        const char* nom;
        std::string texte, attendu;
    };
    const cas table[] = {
        {"vide", "", ""},
        {"un caractère", "7", "7"},
        {"espaces", "  12.5  ", "  12.5  "},
        {"huit", "1234.567", "1234.567"},
        {"octets nuls et hauts", std::string("\0\xff", 2), std::string("\0\xff", 2)},
        {"trop long", "123456789", "12345678"},
    };
    table_textes_courts t(2);
    t.ajouter("avant");
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        t.ajouter("12345678");
        t.remplacer_dernier(c.texte);
        EXPECT_EQ(t[t.taille()], c.attendu);
        t.remplacer_dernier("abc"); // shorter again after a longer text
        EXPECT_EQ(t[t.taille()], "abc");
        t.remplacer_dernier(c.texte);
        EXPECT_EQ(t[t.taille()], c.attendu);
        EXPECT_EQ(t[1], "avant");
    }
    EXPECT_EQ(t.taille(), 1 + std::size(table));
}

// Past the starting capacity the table grows and keeps every slot.
TEST(TableTextesCourts, GranditSansRienPerdre) {
    table_textes_courts t(1);
    for (int k = 1; k <= 100000; ++k) {
        t.ajouter(std::to_string(k));
    }
    ASSERT_EQ(t.taille(), 100000u);
    for (int k : {1, 2, 9, 4096, 99999, 100000}) {
        EXPECT_EQ(t[static_cast<std::size_t>(k)], std::to_string(k));
    }
}

} // namespace
