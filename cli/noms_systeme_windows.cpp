#include "noms_systeme.hpp"

#include <windows.h>

#include <string>

namespace cli {

std::filesystem::path cle_nom(const std::filesystem::path& chemin) {
    // The file systems' own case table is the invariant one.
    const std::wstring& nom = chemin.native();
    if (nom.empty()) {
        return chemin;
    }
    const int n = static_cast<int>(nom.size());
    std::wstring cle(nom.size(), L'\0');
    if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, nom.data(), n, cle.data(), n,
                        nullptr, nullptr, 0) != n) {
        return chemin;
    }
    return std::filesystem::path(std::move(cle));
}

} // namespace cli
