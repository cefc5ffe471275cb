/*
 * Writes UTF-8 text to a standard stream. ecriture_windows looks up its handle, whether it is a
 * console and the console's output code page once, at construction. Each call then widens the text
 * to UTF-16 and either hands it to the console or converts it with texte_redirige for a file or
 * pipe.
 */
#include "ecriture_windows.hpp"

#include "conversion/fichier_texte.hpp"

#include <windows.h>

#include <algorithm>

namespace cli {

namespace {

bool est_console(HANDLE h) {
    DWORD mode = 0;
    // GetConsoleMode fails on files and pipes, so success marks a console.
    return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode);
}

std::wstring large(std::string_view utf8) {
    const int n = static_cast<int>(utf8.size());
    // The first call, with no buffer, returns the length needed; the second call fills it.
    const int taille = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
    std::wstring texte(static_cast<std::size_t>(taille), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, texte.data(), taille);
    return texte;
}

} // namespace

std::string texte_redirige(std::wstring_view texte, unsigned page) {
    // Without a console the page is 0, and the text falls back to UTF-8.
    const bool utf8 = page == 0 || page == CP_UTF8;
    std::wstring lignes;
    // The extra sixteenth leaves room for the CR added before each LF.
    lignes.reserve(texte.size() + texte.size() / 16);
    for (const wchar_t c : texte) {
        if (c == L'\n') {
            lignes += L"\r\n";
        } else if (c == L'\u2192' && !utf8) {
            lignes += L"->";
        } else {
            lignes += c;
        }
    }
    const UINT cible = utf8 ? CP_UTF8 : page;
    const int n = static_cast<int>(lignes.size());
    // Without flags, the system puts the nearest plain character for one the page
    // lacks, as cmd's own commands get.
    const int taille =
        ::WideCharToMultiByte(cible, 0, lignes.data(), n, nullptr, 0, nullptr, nullptr);
    std::string octets(static_cast<std::size_t>(std::max(taille, 0)), '\0');
    ::WideCharToMultiByte(cible, 0, lignes.data(), n, octets.data(), taille, nullptr, nullptr);
    return octets;
}

ecriture_windows::ecriture_windows(unsigned long quel)
    : quel_(quel), h_(::GetStdHandle(quel)), console_(est_console(h_)),
      page_(::GetConsoleOutputCP()) {}

int ecriture_windows::operator()(std::string_view utf8) const {
    // Only a missing error stream is silent; a missing output stream goes on and reports the
    // write's error number.
    if ((h_ == nullptr || h_ == INVALID_HANDLE_VALUE) && quel_ == STD_ERROR_HANDLE) {
        return 0; // an error stream the parent closed: nobody to tell
    }
    const std::wstring texte = large(utf8);
    if (console_) {
        DWORD ecrits = 0;
        return ::WriteConsoleW(h_, texte.data(), static_cast<DWORD>(texte.size()), &ecrits, nullptr)
                   ? 0
                   : static_cast<int>(::GetLastError());
    }
    return conversion::ecrire_tout(reinterpret_cast<conversion::poignee_systeme>(h_),
                                   texte_redirige(texte, page_));
}

} // namespace cli
