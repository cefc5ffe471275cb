/*
 * Gives the CLI its POSIX answers for file names, error words and standard streams: a path keeps
 * the command-line bytes, a name's key is the path itself, and an errno value becomes French
 * words. precision_erreur takes this program's words from mots_du_programme first and falls back
 * to mots_du_systeme only when that table has none. The standard streams are plain descriptors,
 * and the standard output's identity is asked of the open descriptor, not of a name.
 */
#include "noms_systeme.hpp"

#include <cerrno>
#include <cstring>
#include <locale.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

// No conversion happens here: the path's native form holds exactly the bytes given, so a UTF-8
// name stays UTF-8 and the conversion cannot fail.
std::filesystem::path chemin_utf8(const std::string& utf8) {
    return std::filesystem::path(utf8);
}

// No normalisation either, so "a/./b" and "a/b" give two different keys.
std::filesystem::path cle_nom(const std::filesystem::path& chemin) {
    return chemin;
}

namespace {

// Every number a file operation of this program can meet, in words a user can act on.
std::string_view mots_du_programme(int code, conversion::fichier_concerne fichier) {
    // Every case returns a literal, so the view stays valid after the return; the default's empty
    // view tells precision_erreur to ask the system instead.
    switch (code) {
    case EBUSY:
        return "fichier ou support occupé, peut-être ouvert par un autre programme";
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
        // EPIPE is worded by the file it concerns: for the route the read side broke, for anything
        // else it is the output whose reader quit, as with a pipe into head once head exits.
        return fichier == conversion::fichier_concerne::route
                   ? "la liaison avec le fichier a été rompue"
                   : "le programme qui lisait la sortie s'est arrêté";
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
    case ENETDOWN:
    case ENETUNREACH:
        return "serveur injoignable";
    case ECONNABORTED:
        return "connexion au serveur interrompue";
    case ECONNRESET:
        return "connexion coupée par le serveur";
    case EREMOTEIO:
        return "erreur du serveur distant, le fichier peut être incomplet";
    case EPROTO:
        return "erreur de protocole du système de fichiers réseau";
    case EOPNOTSUPP:
        return "opération non prise en charge par ce système de fichiers";
    case EINTR:
        return "interrompu";
    case ENODATA:
        return "données absentes du support, le fichier peut être incomplet";
    case EBADMSG:
    case EUCLEAN:
        return "système de fichiers abîmé, à réparer ; le fichier peut être incomplet";
    case EILSEQ:
        return "nom que ce système de fichiers ne sait pas écrire";
    case ECANCELED:
        return "opération annulée par le système";
    case ENOTRECOVERABLE:
        return "état du fichier irrécupérable";
    case ENOLCK:
        return "plus de verrous disponibles";
    case EMLINK:
        return "trop de liens vers ce fichier";
    case EEXIST:
        return "le fichier existe déjà";
    case ENOTEMPTY:
        return "dossier non vide";
    case ESPIPE:
        return "fichier qui ne se relit pas";
    case EKEYEXPIRED:
    case EKEYREVOKED:
    case ENOKEY:
        return "clé de chiffrement du dossier absente ou expirée";
    case ETIME:
        return "fichier resté indisponible, l'attente est abandonnée";
    default:
        return {};
    }
}

// The system's own words, in French where it has them: its text begins with a
// capital, which a parenthesis does not.
std::string mots_du_systeme(int code) {
    // With LC_MESSAGES_MASK and base 0, newlocale builds a locale for message texts only; when
    // fr_FR.UTF-8 is not installed it returns 0, and std::strerror gives the text of the current
    // locale.
    std::string texte;
    if (const locale_t fr =
            ::newlocale(LC_MESSAGES_MASK, "fr_FR.UTF-8", static_cast<locale_t>(0))) {
        // The text is copied into the std::string before freelocale, so no pointer into the
        // locale's data is kept once it is freed.
        texte = ::strerror_l(code, fr);
        ::freelocale(fr);
    } else {
        texte = std::strerror(code);
    }
    // Only an ASCII capital is lowered: "Permission non accordée" becomes "permission non
    // accordée", while an accented first letter, a multi-byte UTF-8 sequence, is left as it is.
    if (!texte.empty() && texte[0] >= 'A' && texte[0] <= 'Z') {
        texte[0] = static_cast<char>(texte[0] - 'A' + 'a');
    }
    return texte;
}

} // namespace

// For example, EROFS gives "système de fichiers en lecture seule", while EACCES, absent from the
// table, gives the system's own text.
std::string precision_erreur(int code, conversion::fichier_concerne fichier) {
    const std::string_view mots = mots_du_programme(code, fichier);
    return mots.empty() ? mots_du_systeme(code) : std::string(mots);
}

// The descriptor numbers are fixed, whatever state std::cout or std::cerr are in.
conversion::poignee_systeme flux_standard(bool erreurs) {
    return erreurs ? STDERR_FILENO : STDOUT_FILENO;
}

// Asked of descriptor 1, so the answer is about whatever the shell redirected there.
std::optional<conversion::identite_fichier> identite_sortie_standard() {
    return conversion::identite(STDOUT_FILENO);
}

} // namespace cli
