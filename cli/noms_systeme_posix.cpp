#include "noms_systeme.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

std::filesystem::path chemin_utf8(const std::string& utf8) {
    return std::filesystem::path(utf8);
}

// As the file layer identifies an open file, without opening it: a batch asks for
// two a route.
std::string nom_trace(const std::string& route) {
    if (route == "-") {
        return {};
    }
    const std::filesystem::path nom = chemin_utf8(route).filename();
    const std::string extension = nom.extension().string();
    const bool rdn = extension.size() == 4 && (extension[1] | 0x20) == 'r' &&
                     (extension[2] | 0x20) == 'd' && (extension[3] | 0x20) == 'n';
    return (rdn ? nom.stem() : nom).string();
}

std::optional<conversion::identite_fichier> identite_nommee(const std::filesystem::path& chemin) {
    struct stat infos {};
    if (::stat(chemin.c_str(), &infos) != 0 || !S_ISREG(infos.st_mode)) {
        return std::nullopt;
    }
    return conversion::identite_fichier{static_cast<std::uint64_t>(infos.st_dev), 0,
                                        static_cast<std::uint64_t>(infos.st_ino)};
}

std::filesystem::path cle_nom(const std::filesystem::path& chemin) {
    return chemin;
}

std::string_view precision_erreur(int code) {
    switch (code) {
    case EBUSY:
        return "la sortie est le fichier de parcours lui-même";
    case EROFS:
        return "système de fichiers en lecture seule";
    case ELOOP:
        return "trop de liens symboliques, peut-être une boucle";
    case ENAMETOOLONG:
        return "nom trop long";
    case EWOULDBLOCK:
        return "fichier verrouillé par un autre programme";
    case ENOSPC:
        return "disque plein";
    case ENOMEM:
        return "mémoire insuffisante";
    case EPIPE:
        return "le programme qui lisait la sortie s'est arrêté";
    default:
        return {};
    }
}

int code_meme_fichier() {
    return EBUSY;
}

std::optional<conversion::identite_fichier> identite_sortie_standard() {
    return conversion::identite(STDOUT_FILENO);
}

} // namespace cli
