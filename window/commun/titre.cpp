#include "titre.hpp"

namespace fenetre {

namespace {

// Lower case over the letters of Windows code page 1252, the program's texts.
char16_t minuscule(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<char16_t>(c + 0x20);
    }
    switch (c) {
    case 0x152: // Œ
    case 0x160: // Š
    case 0x17D: // Ž
        return static_cast<char16_t>(c + 1);
    case 0x178: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

std::u16string titre_application(const std::filesystem::path& executable) {
    std::u16string nom = executable.filename().u16string();
    nom = nom.substr(0, nom.find(u'.'));
    for (std::size_t i = 1; i < nom.size(); ++i) {
        nom[i] = minuscule(nom[i]);
    }
    return nom;
}

} // namespace fenetre
