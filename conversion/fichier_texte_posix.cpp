#include "fichier_texte.hpp"

#include "appels_systeme.hpp"
#include "erreur_es.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace conversion {

namespace {

genre_echec genre_posix(int code, const std::filesystem::path& chemin) {
    switch (code) {
    case ENOENT:
    case ENOTDIR: {
        // The system says "no such file" for a missing folder too.
        const std::filesystem::path dossier =
            chemin.has_parent_path() ? chemin.parent_path() : std::filesystem::path(".");
        std::error_code ignore;
        return std::filesystem::is_directory(dossier, ignore) ? genre_echec::fichier_introuvable
                                                              : genre_echec::chemin_introuvable;
    }
    case EMFILE:
    case ENFILE:
        return genre_echec::trop_de_fichiers;
    case EACCES:
    case EPERM:
    case EISDIR:
        return genre_echec::acces_refuse;
    default:
        return genre_echec::autre;
    }
}

[[noreturn]] void echouer(int code, const std::filesystem::path& chemin = {}) {
    throw erreur_es(code, genre_posix(code, chemin));
}

poignee_systeme ouvrir(const std::filesystem::path& chemin, int mode) {
    const int fd = ::open(chemin.c_str(), mode | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        echouer(errno, chemin);
    }
    return fd;
}

struct stat decrire(poignee_systeme fd) {
    struct stat infos {};
    if (::fstat(static_cast<int>(fd), &infos) != 0) {
        echouer(errno);
    }
    return infos;
}

// Only a lock held by another program is a conflict; a file system that has no
// locks to give (NFS without its lock daemon, some FUSE mounts) is used without one.
bool sans_verrou_possible(int code) {
    return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS;
}

void verrouiller(poignee_systeme fd, const struct stat& infos, int genre) {
    // Locks keep two runs apart; devices and pipes are nobody's to lock.
    if (S_ISREG(infos.st_mode) && ::flock(static_cast<int>(fd), genre | LOCK_NB) != 0 &&
        !sans_verrou_possible(errno)) {
        echouer(errno);
    }
}

// The route file reached by another path (itself, a hard or a symbolic link) is
// refused as a file held by another opener. Devices and pipes (a terminal,
// /dev/null) may well be both the input and the output.
void refuser_route(const struct stat& sortie, const fichier_lecture& route) {
    const struct stat infos = decrire(route.poignee());
    if (S_ISREG(sortie.st_mode) && S_ISREG(infos.st_mode) && sortie.st_dev == infos.st_dev &&
        sortie.st_ino == infos.st_ino) {
        echouer(EBUSY);
    }
}

} // namespace

namespace systeme {

std::streamsize lire(poignee_systeme p, char* s, std::streamsize n) {
    for (;;) {
        const ssize_t lus = ::read(static_cast<int>(p), s, static_cast<std::size_t>(n));
        if (lus >= 0) {
            return lus;
        }
        if (errno != EINTR) {
            echouer(errno);
        }
    }
}

int ecrire(poignee_systeme p, const char* s, std::size_t n) noexcept {
    while (n > 0) {
        const ssize_t ecrits = ::write(static_cast<int>(p), s, n);
        if (ecrits >= 0) {
            s += ecrits;
            n -= static_cast<std::size_t>(ecrits);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

int vider(poignee_systeme p) noexcept {
    return ::ftruncate(static_cast<int>(p), 0) == 0 ? 0 : errno;
}

int fermer(poignee_systeme p) noexcept {
    return ::close(static_cast<int>(p)) == 0 ? 0 : errno;
}

void echouer(int code) {
    conversion::echouer(code);
}

} // namespace systeme

void echouer_manque_de_memoire() {
    echouer(ENOMEM);
}

fichier_lecture::fichier_lecture(const std::filesystem::path& chemin)
    : fichier_lecture(ouvrir(chemin, O_RDONLY), false) {
    const struct stat infos = decrire(poignee());
    // Linux opens a folder for reading; to the user it is not a file to read.
    if (S_ISDIR(infos.st_mode)) {
        echouer(EISDIR, chemin);
    }
    verrouiller(poignee(), infos, LOCK_SH);
}

fichier_lecture fichier_lecture::entree_standard() {
    return fichier_lecture(STDIN_FILENO, true);
}

// Opened without emptying it: only a regular file is emptied, and only once the
// route has been read.
fichier_ecriture::fichier_ecriture(const std::filesystem::path& chemin,
                                   const fichier_lecture& route)
    : fichier_ecriture(ouvrir(chemin, O_WRONLY | O_CREAT), false) {
    const struct stat infos = decrire(fichier_.get());
    refuser_route(infos, route);
    verrouiller(fichier_.get(), infos, LOCK_EX);
    if (S_ISREG(infos.st_mode)) {
        flux_.a_effacer();
    }
}

fichier_ecriture fichier_ecriture::sortie_standard(const fichier_lecture& route) {
    refuser_route(decrire(STDOUT_FILENO), route);
    return fichier_ecriture(STDOUT_FILENO, true);
}

} // namespace conversion
