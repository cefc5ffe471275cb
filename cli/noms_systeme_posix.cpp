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

// Every number a file operation of this program can meet, in words a user can act on.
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
    case EDQUOT:
        return "quota de disque dépassé";
    case EFBIG:
        return "fichier trop grand pour ce système ou cette limite";
    case EIO:
        return "erreur du support ou du réseau, le fichier peut être incomplet";
    case EXDEV:
        return "les deux fichiers sont sur deux systèmes de fichiers";
    case ENOMEM:
        return "mémoire insuffisante";
    case EPIPE:
        return "le programme qui lisait la sortie s'est arrêté";
    case ETXTBSY:
        return "fichier en cours d'utilisation par un programme";
    case ENXIO:
    case ENODEV:
        return "périphérique absent";
    case ESTALE:
        return "fichier réseau disparu, à rouvrir";
    case ENOTCONN:
        return "système de fichiers déconnecté";
    case EOVERFLOW:
        return "fichier trop grand pour être lu ici";
    case EINVAL:
        return "opération refusée par ce système de fichiers";
    case EBADF:
        return "fichier fermé ou non ouvert pour cet usage";
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
        return "serveur injoignable";
    case EOPNOTSUPP:
        return "opération non prise en charge par ce système de fichiers";
    case EINTR:
        return "interrompu";
    default:
        return {};
    }
}

conversion::poignee_systeme flux_standard(bool erreurs) {
    return erreurs ? STDERR_FILENO : STDOUT_FILENO;
}

std::optional<conversion::identite_fichier> identite_sortie_standard() {
    return conversion::identite(STDOUT_FILENO);
}

} // namespace cli
