#include "fichier_texte.hpp"

#include "erreur_es.hpp"
#include "tampons_fichier.hpp"

#include <cerrno>
#include <cstring>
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

// Owns a descriptor; the standard streams are borrowed and never closed.
class descripteur {
public:
    descripteur(int fd, bool emprunte) : fd_(fd), emprunte_(emprunte) {}
    descripteur(const descripteur&) = delete;
    descripteur& operator=(const descripteur&) = delete;
    ~descripteur() { relacher(); }

    int fd() const { return fd_; }

    // Returns 0 or the system's error number.
    int relacher() noexcept {
        const int fd = fd_;
        fd_ = -1;
        if (fd < 0 || emprunte_) {
            return 0;
        }
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
    bool emprunte_;
};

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

void verrouiller(int fd, const struct stat& infos, int genre) {
    // Locks keep two runs apart; devices and pipes are nobody's to lock.
    if (S_ISREG(infos.st_mode) && ::flock(fd, genre | LOCK_NB) != 0) {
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

void echouer_ecriture(int code) {
    echouer(code);
}

} // namespace

struct fichier_lecture::etat {
    etat(int fd, bool emprunte)
        : fichier(fd, emprunte),
          tampon([fd](char* s, std::streamsize n) { return lire(fd, s, n); }), infos(decrire(fd)) {}
    descripteur fichier;
    tampon_lecture tampon;
    struct stat infos;
};

struct fichier_ecriture::etat {
    etat(int fd, bool emprunte)
        : fichier(fd, emprunte),
          tampon([fd](const char* p, std::size_t n) { return ecrire(fd, p, n); },
                 echouer_ecriture) {}
    descripteur fichier;
    tampon_ecriture tampon;
};

fichier_lecture::fichier_lecture(std::unique_ptr<etat> e) : etat_(std::move(e)) {}

fichier_lecture::fichier_lecture(const std::filesystem::path& chemin)
    : etat_(std::make_unique<etat>(ouvrir(chemin, O_RDONLY), false)) {
    // Linux opens a folder for reading; to the user it is not a file to read.
    if (S_ISDIR(etat_->infos.st_mode)) {
        echouer(EISDIR, chemin);
    }
    verrouiller(etat_->fichier.fd(), etat_->infos, LOCK_SH);
}

fichier_lecture fichier_lecture::entree_standard() {
    return fichier_lecture(std::make_unique<etat>(STDIN_FILENO, true));
}

fichier_lecture::fichier_lecture(fichier_lecture&&) noexcept = default;
fichier_lecture& fichier_lecture::operator=(fichier_lecture&&) noexcept = default;
fichier_lecture::~fichier_lecture() = default;

std::streambuf& fichier_lecture::flux() {
    return etat_->tampon;
}

void fichier_lecture::fermer() {
    if (const int code = etat_->fichier.relacher(); code != 0) {
        echouer(code);
    }
}

namespace {

// The route file reached by another path (itself, a hard or a symbolic link) is
// refused as a file held by another opener, before anything empties it.
void refuser_route(const struct stat& sortie, const struct stat& route) {
    if (sortie.st_dev == route.st_dev && sortie.st_ino == route.st_ino) {
        echouer(EBUSY);
    }
}

} // namespace

fichier_ecriture::fichier_ecriture(std::unique_ptr<etat> e) : etat_(std::move(e)) {}

fichier_ecriture::fichier_ecriture(const std::filesystem::path& chemin,
                                   const fichier_lecture& route)
    : etat_(std::make_unique<etat>(ouvrir(chemin, O_WRONLY | O_CREAT), false)) {
    const int fd = etat_->fichier.fd();
    const struct stat infos = decrire(fd);
    refuser_route(infos, route.etat_->infos);
    verrouiller(fd, infos, LOCK_EX);
    if (S_ISREG(infos.st_mode) && ::ftruncate(fd, 0) != 0) {
        echouer(errno);
    }
}

fichier_ecriture fichier_ecriture::sortie_standard(const fichier_lecture& route) {
    auto e = std::make_unique<etat>(STDOUT_FILENO, true);
    refuser_route(decrire(STDOUT_FILENO), route.etat_->infos);
    return fichier_ecriture(std::move(e));
}

fichier_ecriture::fichier_ecriture(fichier_ecriture&&) noexcept = default;
fichier_ecriture& fichier_ecriture::operator=(fichier_ecriture&&) noexcept = default;

fichier_ecriture::~fichier_ecriture() {
    if (etat_) {
        etat_->tampon.vider();
    }
}

std::streambuf& fichier_ecriture::flux() {
    return etat_->tampon;
}

void fichier_ecriture::fermer() {
    const int code_vidage = etat_->tampon.vider();
    const int code_fermeture = etat_->fichier.relacher();
    if (code_vidage != 0) {
        echouer(code_vidage);
    }
    if (code_fermeture != 0) {
        echouer(code_fermeture);
    }
}

} // namespace conversion
