#include "commande.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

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

// The report redirected to a file or a pipe, written with the system's own calls
// so that a failure is known with its number: a full disk is said, not lost.
class sortie_fichier final : public std::streambuf {
public:
    explicit sortie_fichier(HANDLE h) : h_(h) {}
    ~sortie_fichier() override { sync(); }
    DWORD code_erreur() const noexcept { return code_; }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            octets_ += traits_type::to_char_type(c);
        }
        return octets_.size() >= 4096 && sync() != 0 ? traits_type::eof() : traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        octets_.append(s, static_cast<std::size_t>(n));
        return octets_.size() >= 4096 && sync() != 0 ? 0 : n;
    }
    int sync() override {
        std::size_t fait = 0;
        while (fait < octets_.size() && code_ == 0) {
            DWORD n = 0;
            if (!::WriteFile(h_, octets_.data() + fait, static_cast<DWORD>(octets_.size() - fait),
                             &n, nullptr)) {
                code_ = ::GetLastError();
            }
            fait += n;
        }
        octets_.clear();
        return code_ == 0 ? 0 : -1;
    }

private:
    HANDLE h_;
    std::string octets_;
    DWORD code_ = 0;
};

bool est_console(HANDLE h) {
    DWORD mode = 0;
    return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode);
}

} // namespace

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
    sortie_fichier fichier_sortie(h_sortie);
    std::ostream sortie(est_console(h_sortie) ? static_cast<std::streambuf*>(&console_sortie)
                                              : &fichier_sortie);
    std::ostream erreurs(est_console(h_erreurs) ? &console_erreurs : std::cerr.rdbuf());
    int code = cli::executer(arguments, sortie, erreurs);
    sortie.flush();
    if (fichier_sortie.code_erreur() != 0) {
        erreurs << cli::echec_sortie_standard(static_cast<int>(fichier_sortie.code_erreur()))
                << '\n';
        code = 1;
    }
    erreurs.flush();
    return code;
}
