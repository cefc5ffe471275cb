#include "fichier_texte.hpp"

#include "erreur_es.hpp"
#include "fichier_systeme.hpp"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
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

int ouvrir(const std::filesystem::path& chemin, int mode) {
    const int fd = ::open(chemin.c_str(), mode | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        echouer(errno, chemin);
    }
    return fd;
}

struct stat decrire(int fd) {
    struct stat infos {};
    if (::fstat(fd, &infos) != 0) {
        echouer(errno);
    }
    return infos;
}

// Only a lock held by another program is a conflict; a file system that has no
// locks to give (NFS without its lock daemon, some FUSE mounts) is used without one.
bool sans_verrou_possible(int code) {
    return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS;
}

void verrouiller(int fd, const struct stat& infos, int genre) {
    // Locks keep two runs apart; devices and pipes are nobody's to lock.
    if (S_ISREG(infos.st_mode) && ::flock(fd, genre | LOCK_NB) != 0 &&
        !sans_verrou_possible(errno)) {
        echouer(errno);
    }
}

std::streamsize lire(int fd, char* s, std::streamsize n) {
    for (;;) {
        const ssize_t lus = ::read(fd, s, static_cast<std::size_t>(n));
        if (lus >= 0) {
            return lus;
        }
        if (errno != EINTR) {
            echouer(errno);
        }
    }
}

int ecrire(int fd, const char* p, std::size_t n) noexcept {
    while (n > 0) {
        const ssize_t ecrits = ::write(fd, p, n);
        if (ecrits >= 0) {
            p += ecrits;
            n -= static_cast<std::size_t>(ecrits);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

fichier_systeme::poignee descripteur(int fd) {
    return static_cast<fichier_systeme::poignee>(fd);
}

int fd(const fichier_systeme& f) {
    return static_cast<int>(f.p());
}

} // namespace

int fichier_systeme::fermer_poignee(poignee p) noexcept {
    return ::close(static_cast<int>(p)) == 0 ? 0 : errno;
}

void echouer_systeme(int code) {
    echouer(code);
}

namespace {

std::unique_ptr<fichier_lecture::etat> lecture(int f, bool emprunte) {
    return std::make_unique<fichier_lecture::etat>(
        descripteur(f), emprunte, [f](char* s, std::streamsize n) { return lire(f, s, n); });
}

// Emptying a large file takes as long as writing it: the system frees its pages
// and, on a file system mounted with discard, waits for the device (11 ms for
// the 56 MB output of a 10^6-point track). A large file is emptied on a thread of
// its own while the route is read, and its first byte waits for it: the whole
// conversion then takes 0.87 of the time.
class vidage {
public:
    // Files below this are emptied at once: a process's first thread takes 0.3 to
    // 0.5 ms to start here, what emptying 2 to 3 MB takes.
    static constexpr off_t taille_min_differe = off_t{4} << 20;

    ~vidage() { attendre(); }

    // Empties the file open as fd, of `taille` bytes; 0 or the system's error number.
    int lancer(int fd, off_t taille) noexcept {
        // The thread's own descriptor stays valid whatever becomes of fd.
        const int copie = taille >= taille_min_differe ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
        if (copie >= 0) {
            try {
                fil_ = std::thread([this, copie] {
                    code_ = vider(copie);
                    ::close(copie);
                });
                return 0;
            } catch (const std::exception&) {
                ::close(copie); // no thread to be had: emptied here
            }
        }
        return vider(fd);
    }

    // 0 once the file is empty, or the system's error number.
    int attendre() noexcept {
        if (fil_.joinable()) {
            fil_.join();
        }
        return code_;
    }

private:
    static int vider(int fd) noexcept { return ::ftruncate(fd, 0) == 0 ? 0 : errno; }

    int code_ = 0;
    std::thread fil_;
};

std::unique_ptr<fichier_ecriture::etat> ecriture(int f, bool emprunte,
                                                 tampon_ecriture::fonction_preparer preparer = {}) {
    return std::make_unique<fichier_ecriture::etat>(
        descripteur(f), emprunte, [f](const char* p, std::size_t n) { return ecrire(f, p, n); },
        std::move(preparer));
}

// The route file reached by another path (itself, a hard or a symbolic link) is
// refused as a file held by another opener, before anything empties it. Devices
// and pipes (a terminal, /dev/null) may well be both the input and the output.
void refuser_route(const struct stat& sortie, const fichier_lecture::etat& route) {
    const struct stat infos = decrire(fd(route.fichier));
    if (S_ISREG(sortie.st_mode) && S_ISREG(infos.st_mode) && sortie.st_dev == infos.st_dev &&
        sortie.st_ino == infos.st_ino) {
        echouer(EBUSY);
    }
}

} // namespace

fichier_lecture::fichier_lecture(const std::filesystem::path& chemin)
    : etat_(lecture(ouvrir(chemin, O_RDONLY), false)) {
    const struct stat infos = decrire(fd(etat_->fichier));
    // Linux opens a folder for reading; to the user it is not a file to read.
    if (S_ISDIR(infos.st_mode)) {
        echouer(EISDIR, chemin);
    }
    verrouiller(fd(etat_->fichier), infos, LOCK_SH);
}

fichier_lecture fichier_lecture::entree_standard() {
    return fichier_lecture(lecture(STDIN_FILENO, true));
}

fichier_ecriture::fichier_ecriture(const std::filesystem::path& chemin,
                                   const fichier_lecture& route) {
    auto v = std::make_shared<vidage>();
    etat_ = ecriture(ouvrir(chemin, O_WRONLY | O_CREAT), false, [v] { return v->attendre(); });
    const int f = fd(etat_->fichier);
    const struct stat infos = decrire(f);
    refuser_route(infos, *route.etat_);
    verrouiller(f, infos, LOCK_EX);
    if (S_ISREG(infos.st_mode)) {
        if (const int code = v->lancer(f, infos.st_size); code != 0) {
            echouer(code);
        }
    }
}

fichier_ecriture fichier_ecriture::sortie_standard(const fichier_lecture& route) {
    auto e = ecriture(STDOUT_FILENO, true);
    refuser_route(decrire(STDOUT_FILENO), *route.etat_);
    return fichier_ecriture(std::move(e));
}

} // namespace conversion
