/*
 * Gives the CLI its Windows answers for file names, error words and standard streams: a path is
 * built from UTF-8 into the wide native form, a name's key is upper-cased with the invariant
 * table, and a Win32 error code becomes French words. precision_erreur tries this program's table
 * and falls back to FormatMessageW, in French when the system has it and in its own language
 * otherwise. The standard streams are the handles GetStdHandle returns.
 */
#include "noms_systeme.hpp"

#include <windows.h>

#include <algorithm>
#include <string>

namespace cli {

// The char8_t string tells std::filesystem that the bytes are UTF-8, so "é" given as C3 A9 becomes
// one wide character and is not read in the ANSI code page.
std::filesystem::path chemin_utf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::filesystem::path cle_nom(const std::filesystem::path& chemin) {
    // The file systems' own case table is the invariant one.
    const std::wstring& nom = chemin.native();
    // An empty path has nothing to map and is its own key.
    if (nom.empty()) {
        return chemin;
    }
    // The key buffer has as many units as the name; any return other than n, 0 on failure, keeps
    // the path itself as the key, so that name is then compared case by case.
    const int n = static_cast<int>(nom.size());
    std::wstring cle(nom.size(), L'\0');
    if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, nom.data(), n, cle.data(), n,
                        nullptr, nullptr, 0) != n) {
        return chemin;
    }
    // "C:\Docs\a.TXT" and "c:\docs\A.txt" both become "C:\DOCS\A.TXT", one key for one file.
    return std::filesystem::path(std::move(cle));
}

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr int quota_depasse = 1295;

namespace {

// Every case returns a literal, as on POSIX, and many cases share the POSIX wording, so a message
// reads alike on both systems.
std::string_view mots_du_programme(int code, conversion::fichier_concerne fichier) {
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
    // ERROR_NO_DATA is what a write meets when the pipe's reader has closed it, so it is worded
    // like ERROR_BROKEN_PIPE and split by the file concerned.
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
        return fichier == conversion::fichier_concerne::route
                   ? "la liaison avec le fichier a été rompue"
                   : "le programme qui lisait la sortie s'est arrêté";
    // As a constexpr int, quota_depasse can stand as a case label beside the header's constants.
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
    case ERROR_OPERATION_ABORTED:
        return "opération annulée";
    case ERROR_FILE_CORRUPT:
    case ERROR_DISK_CORRUPT:
        return "système de fichiers abîmé, à réparer ; le fichier peut être incomplet";
    default:
        return {};
    }
}

// The system's own words, in French where it has them, in its own language else.
std::string mots_du_systeme(int code) {
    // French is tried first, then LANGID 0, which lets FormatMessageW choose by its own order of
    // languages; the loop stops at the first one that yields text.
    wchar_t* texte = nullptr;
    DWORD n = 0;
    for (const LANGID langue :
         {static_cast<LANGID>(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)), LANGID{0}}) {
        // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, hence the cast of the
        // pointer's address and the LocalFree once it is copied.
        n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, static_cast<DWORD>(code), langue,
                             reinterpret_cast<wchar_t*>(&texte), 0, nullptr);
        if (n != 0) {
            break;
        }
    }
    // When neither language has text, a fixed French phrase is returned, so the result is never
    // empty.
    if (n == 0) {
        return "erreur inconnue du système";
    }
    std::wstring large(texte, n);
    ::LocalFree(texte);
    // "Accès refusé.\r\n" loses its line end, full stop and spaces to give "Accès refusé", then
    // "accès refusé" once its capital is lowered.
    while (!large.empty() && (large.back() == L'\r' || large.back() == L'\n' ||
                              large.back() == L'.' || large.back() == L' ')) {
        large.pop_back();
    }
    // The first call, with no buffer, only measures the UTF-8 length; a size of 0 gives an empty
    // string, and the second call then writes nothing.
    const int taille = ::WideCharToMultiByte(
        CP_UTF8, 0, large.data(), static_cast<int>(large.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(taille, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, large.data(), static_cast<int>(large.size()), utf8.data(),
                          taille, nullptr, nullptr);
    // Only an ASCII capital is lowered; an accented first letter is left as it is.
    if (!utf8.empty() && utf8[0] >= 'A' && utf8[0] <= 'Z') {
        utf8[0] = static_cast<char>(utf8[0] - 'A' + 'a');
    }
    return utf8;
}

} // namespace

std::string precision_erreur(int code, conversion::fichier_concerne fichier) {
    const std::string_view mots = mots_du_programme(code, fichier);
    return mots.empty() ? mots_du_systeme(code) : std::string(mots);
}

// Whatever handle the process holds is returned, so a redirected stream gives the file's or the
// pipe's handle.
conversion::poignee_systeme flux_standard(bool erreurs) {
    return reinterpret_cast<conversion::poignee_systeme>(
        ::GetStdHandle(erreurs ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE));
}

// The identity is asked of the handle, not of a name.
std::optional<conversion::identite_fichier> identite_sortie_standard() {
    return conversion::identite(
        reinterpret_cast<conversion::poignee_systeme>(::GetStdHandle(STD_OUTPUT_HANDLE)));
}

} // namespace cli
