#include "noms_systeme.hpp"

#include <windows.h>

#include <string>

namespace cli {

std::filesystem::path chemin_utf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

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

std::string_view precision_erreur(int code) {
    switch (code) {
    case ERROR_SHARING_VIOLATION:
        return "fichier ouvert par un autre programme";
    case ERROR_LOCK_VIOLATION:
        return "fichier verrouillé par un autre programme";
    case ERROR_WRITE_PROTECT:
        return "support protégé en écriture";
    case ERROR_FILENAME_EXCED_RANGE:
        return "nom trop long";
    case ERROR_CANT_RESOLVE_FILENAME:
        return "trop de liens symboliques, peut-être une boucle";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "disque plein";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "mémoire insuffisante";
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
        return "le programme qui lisait la sortie s'est arrêté";
    default:
        return {};
    }
}

std::optional<conversion::identite_fichier> identite_sortie_standard() {
    return conversion::identite(
        reinterpret_cast<conversion::poignee_systeme>(::GetStdHandle(STD_OUTPUT_HANDLE)));
}

} // namespace cli
