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

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr int quota_depasse = 1295;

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
    case quota_depasse:
        return "quota de disque dépassé";
    case ERROR_FILE_TOO_LARGE:
        return "fichier trop grand pour ce système ou cette limite";
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
        return "erreur du support ou du réseau, le fichier peut être incomplet";
    case ERROR_NOT_SAME_DEVICE:
        return "les deux fichiers sont sur deux systèmes de fichiers";
    case ERROR_NOT_READY:
        return "support non prêt ou en erreur, le fichier peut être incomplet";
    case ERROR_DEV_NOT_EXIST:
        return "périphérique absent";
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_BAD_NET_NAME:
        return "partage réseau injoignable";
    case ERROR_INVALID_HANDLE:
        return "fichier fermé ou non ouvert pour cet usage";
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return "opération non prise en charge par ce système de fichiers";
    case ERROR_INVALID_NAME:
        return "nom de fichier incorrect";
    default:
        return {};
    }
}

conversion::poignee_systeme flux_standard(bool erreurs) {
    return reinterpret_cast<conversion::poignee_systeme>(
        ::GetStdHandle(erreurs ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE));
}

std::optional<conversion::identite_fichier> identite_sortie_standard() {
    return conversion::identite(
        reinterpret_cast<conversion::poignee_systeme>(::GetStdHandle(STD_OUTPUT_HANDLE)));
}

} // namespace cli
