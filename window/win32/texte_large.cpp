/*
 * Converts UTF-8 to UTF-16 in two passes: the first measures the length, the second writes into a
 * string of exactly that length.
 */
#include "texte_large.hpp"

#include <windows.h>

namespace fenetre {

std::wstring large(std::string_view utf8) {
    // An empty input returns early, because MultiByteToWideChar rejects a zero length.
    if (utf8.empty()) {
        return {};
    }
    const int n = static_cast<int>(utf8.size());
    const int taille = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
    std::wstring texte(static_cast<std::size_t>(taille), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, texte.data(), taille);
    return texte;
}

} // namespace fenetre
