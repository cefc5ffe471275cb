#include "commande.hpp"
#include "ecriture_windows.hpp"
#include "messages.hpp"
#include "sortie_rapport.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string utf8(const wchar_t* large) {
    const int taille = ::WideCharToMultiByte(CP_UTF8, 0, large, -1, nullptr, 0, nullptr, nullptr);
    std::string texte(static_cast<std::size_t>(taille > 0 ? taille - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, large, -1, texte.data(), taille, nullptr, nullptr);
    return texte;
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
    cli::sortie_rapport flux_sortie(cli::ecriture_windows(STD_OUTPUT_HANDLE));
    cli::sortie_rapport flux_erreurs(cli::ecriture_windows(STD_ERROR_HANDLE));
    if (::GetFileType(::GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR) {
        flux_sortie.par_ligne(); // a console, read as the work goes
    }
    std::ostream sortie(&flux_sortie), erreurs(&flux_erreurs);
    // Each message whole on the error stream as soon as it is said, after the report
    // so far, so that both read in the order things happened.
    erreurs.setf(std::ios::unitbuf);
    erreurs.tie(&sortie);
    int code = cli::executer(std::move(arguments), sortie, erreurs);
    erreurs.tie(nullptr);
    sortie.flush();
    if (flux_sortie.code_erreur() != 0) {
        erreurs << cli::messages::echec_sortie_standard(flux_sortie.code_erreur()) << '\n';
        code = 1;
    }
    // A message that could not be said is a failure of its own.
    if (flux_erreurs.code_erreur() != 0 && code != 2) {
        code = 1;
    }
    return code;
}
