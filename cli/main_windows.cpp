#include "commande.hpp"
#include "sortie_rapport.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* large) {
    const int taille = ::WideCharToMultiByte(CP_UTF8, 0, large, -1, nullptr, 0, nullptr, nullptr);
    std::string texte(static_cast<std::size_t>(taille > 0 ? taille - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, large, -1, texte.data(), taille, nullptr, nullptr);
    return texte;
}

// The program's UTF-8 texts shown on a console as UTF-16, so that the console's
// code page is never touched and stays as the user had it.
class tampon_console final : public std::streambuf {
public:
    explicit tampon_console(HANDLE console) : console_(console) {}
    ~tampon_console() override { sync(); }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            octets_ += traits_type::to_char_type(c);
            if (octets_.size() >= 4096) {
                sync();
            }
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        octets_.append(s, static_cast<std::size_t>(n));
        if (octets_.size() >= 4096) {
            sync();
        }
        return n;
    }
    int sync() override {
        // A character cut at the end waits for its other bytes.
        std::size_t complets = octets_.size();
        for (std::size_t k = 1; k <= 3 && k <= octets_.size(); ++k) {
            const auto c = static_cast<unsigned char>(octets_[octets_.size() - k]);
            if ((c & 0xC0) == 0x80) {
                continue;
            }
            const std::size_t longueur = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (longueur > k) {
                complets = octets_.size() - k;
            }
            break;
        }
        if (complets == 0) {
            return 0;
        }
        const int n = static_cast<int>(complets);
        const int taille = ::MultiByteToWideChar(CP_UTF8, 0, octets_.data(), n, nullptr, 0);
        std::wstring large(static_cast<std::size_t>(taille), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, octets_.data(), n, large.data(), taille);
        DWORD ecrits = 0;
        const bool bon = ::WriteConsoleW(console_, large.data(), static_cast<DWORD>(large.size()),
                                         &ecrits, nullptr);
        octets_.erase(0, complets);
        return bon ? 0 : -1;
    }

private:
    HANDLE console_;
    std::string octets_;
};

bool est_console(HANDLE h) {
    DWORD mode = 0;
    return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode);
}

} // namespace

namespace cli {

int ecrire_sortie_standard(const char* s, std::size_t n) {
    const HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
    while (n > 0) {
        DWORD ecrits = 0;
        if (!::WriteFile(h, s, static_cast<DWORD>(std::min<std::size_t>(n, 1 << 30)), &ecrits,
                         nullptr)) {
            return static_cast<int>(::GetLastError());
        }
        s += ecrits;
        n -= ecrits;
    }
    return 0;
}

} // namespace cli

// Wide arguments, so that any file name arrives whole; everything inside is UTF-8.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(utf8(argv[i]));
    }
    std::ios::sync_with_stdio(false);
    const HANDLE h_sortie = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE h_erreurs = ::GetStdHandle(STD_ERROR_HANDLE);
    tampon_console console_sortie(h_sortie), console_erreurs(h_erreurs);
    cli::sortie_rapport fichier_sortie;
    std::ostream sortie(est_console(h_sortie) ? static_cast<std::streambuf*>(&console_sortie)
                                              : &fichier_sortie);
    std::ostream erreurs(est_console(h_erreurs) ? &console_erreurs : std::cerr.rdbuf());
    int code = cli::executer(arguments, sortie, erreurs);
    sortie.flush();
    if (fichier_sortie.code_erreur() != 0) {
        erreurs << cli::echec_sortie_standard(fichier_sortie.code_erreur()) << '\n';
        code = 1;
    }
    erreurs.flush();
    return code;
}
