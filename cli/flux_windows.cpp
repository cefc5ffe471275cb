/*
 * Buffers the program's UTF-8 output and, on each sync, sends only the whole characters held: to a
 * console as UTF-16 through WriteConsoleW, otherwise converted by texte_redirige and written with
 * WriteFile. overflow and xsputn only append, and call sync once the buffer reaches bloc bytes;
 * the destructor's sync sends the rest. The first failed write is kept in code_, and from then on
 * every sync drops what is buffered and reports failure.
 */
#include "flux_windows.hpp"

#include <windows.h>

#include <algorithm>

namespace cli {

namespace {

// Buffer size, in bytes, at which overflow and xsputn call sync.
constexpr std::size_t bloc = 4096;

bool est_console(HANDLE h) {
    DWORD mode = 0;
    return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode);
}

// The bytes of `octets` up to the last whole UTF-8 character.
std::size_t caracteres_complets(const std::string& octets) {
    // Only the last three bytes can belong to a cut character. For example, with a text ending in
    // a three-byte lead byte and one continuation byte, k reaches 2, the lead asks for 3 > 2, and
    // the size minus 2 is returned. If all three are continuation bytes, a four-byte character is
    // whole and the full size comes back.
    for (std::size_t k = 1; k <= 3 && k <= octets.size(); ++k) {
        const auto c = static_cast<unsigned char>(octets[octets.size() - k]);
        if ((c & 0xC0) == 0x80) {
            continue;
        }
        const std::size_t longueur = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return longueur > k ? octets.size() - k : octets.size();
    }
    return octets.size();
}

std::wstring large(std::string_view utf8) {
    const int n = static_cast<int>(utf8.size());
    const int taille = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
    std::wstring texte(static_cast<std::size_t>(taille), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, texte.data(), taille);
    return texte;
}

} // namespace

std::string texte_redirige(std::wstring_view texte, unsigned page) {
    // Page 0 is taken as UTF-8, the case the header gives for no console at all.
    const bool utf8 = page == 0 || page == CP_UTF8;
    std::wstring lignes;
    // Leaves room for one extra CR per sixteen characters before the string has to grow.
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

flux_windows::flux_windows(unsigned long quel)
    : h_(::GetStdHandle(quel)), console_(est_console(h_)), page_(::GetConsoleOutputCP()) {}

flux_windows::int_type flux_windows::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        octets_ += traits_type::to_char_type(c);
    }
    // An eof argument adds nothing and only flushes a full buffer; eof comes back only when that
    // flush fails.
    return octets_.size() >= bloc && sync() != 0 ? traits_type::eof() : traits_type::not_eof(c);
}

std::streamsize flux_windows::xsputn(const char* s, std::streamsize n) {
    octets_.append(s, static_cast<std::size_t>(n));
    return octets_.size() >= bloc && sync() != 0 ? 0 : n;
}

int flux_windows::sync() {
    // A character cut at the end waits for its other bytes.
    const std::size_t complets = caracteres_complets(octets_);
    // complets is 0 for an empty buffer or one holding only the start of a character: nothing is
    // written then.
    if (code_ == 0 && complets != 0) {
        const std::wstring texte = large(std::string_view(octets_).substr(0, complets));
        if (console_) {
            DWORD ecrits = 0;
            if (!::WriteConsoleW(h_, texte.data(), static_cast<DWORD>(texte.size()), &ecrits,
                                 nullptr)) {
                code_ = static_cast<int>(::GetLastError());
            }
        } else {
            const std::string octets = texte_redirige(texte, page_);
            for (std::size_t fait = 0; code_ == 0 && fait < octets.size();) {
                DWORD ecrits = 0;
                const auto reste =
                    static_cast<DWORD>(std::min<std::size_t>(octets.size() - fait, 1 << 30));
                if (::WriteFile(h_, octets.data() + fait, reste, &ecrits, nullptr)) {
                    fait += ecrits;
                } else {
                    code_ = static_cast<int>(::GetLastError());
                }
            }
        }
    }
    // After a failure the whole buffer is dropped, so later output never piles up unwritten.
    octets_.erase(0, code_ == 0 ? complets : octets_.size());
    return code_ == 0 ? 0 : -1;
}

} // namespace cli
