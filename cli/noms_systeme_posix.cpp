#include "noms_systeme.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

std::filesystem::path chemin_utf8(const std::string& utf8) {
    return std::filesystem::path(utf8);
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

std::optional<conversion::identite_fichier> identite_sortie_standard() {
    return conversion::identite(STDOUT_FILENO);
}

} // namespace cli
