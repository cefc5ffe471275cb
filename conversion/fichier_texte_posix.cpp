#include "fichier_texte.hpp"

#include "appels_systeme.hpp"
#include "erreur_es.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace conversion {

namespace {

genre_echec genre_posix(int code, const std::filesystem::path& chemin) {
    switch (code) {
    case ENOENT:
    case ENOTDIR: {
        if (chemin.empty()) { // no name at all
            return genre_echec::chemin_introuvable;
        }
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

// Opens, and says whether the file was there before.
poignee_systeme ouvrir(const std::filesystem::path& chemin, int mode, fichier_concerne fichier,
                       bool* existait = nullptr) {
    constexpr int toujours = O_CLOEXEC | O_NOCTTY;
    int fd = ::open(chemin.c_str(), (mode & ~O_CREAT) | toujours);
    if (existait != nullptr) {
        *existait = fd >= 0;
    }
    if (fd < 0 && errno == ENOENT && (mode & O_CREAT) != 0) {
        fd = ::open(chemin.c_str(), mode | toujours, 0666);
    }
    if (fd < 0) {
        systeme::echouer(errno, fichier, chemin);
    }
    return fd;
}

// Only a lock held by another program is a conflict; a file system that has no
// locks to give (NFS without its lock daemon, some FUSE mounts) is used without one.
bool sans_verrou_possible(int code) {
    return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS;
}

// Whether a call that failed with `code` is to be made again: an interruption, or a
// file left non-blocking (a pipe some parent programs leave so) once it is ready.
// Not for ever: a stop asked for by a signal ends it, and so does a file that says
// it will be ready and never is (a regular file answering EAGAIN, an interruption
// that never ends), after a wait of about two seconds, as ETIME.
class reprises {
public:
    bool encore(int fd, short evenement, int& code) {
        if (arret_demande() || (code != EINTR && code != EAGAIN && code != EWOULDBLOCK)) {
            return false;
        }
        if (++fois_ > 64) {
            if (attente_ms_ >= 2000) {
                code = ETIME;
                return false;
            }
            const int pause = std::min(50, 1 << std::min(fois_ - 64, 5));
            ::usleep(static_cast<useconds_t>(pause) * 1000);
            attente_ms_ += pause;
        }
        if (code == EINTR) {
            return true;
        }
        pollfd attente{fd, evenement, 0};
        // A second at a time: a stop asked for meanwhile is seen.
        for (;;) {
            const int pretes = ::poll(&attente, 1, 1000);
            if (pretes > 0) {
                return true;
            }
            if (arret_demande() || (pretes < 0 && errno != EINTR)) {
                return false;
            }
        }
    }

private:
    int fois_ = 0;
    int attente_ms_ = 0;
};

std::optional<identite_fichier> identite_de(const struct stat& infos) noexcept {
    if (!S_ISREG(infos.st_mode)) {
        return std::nullopt;
    }
    return identite_fichier{static_cast<std::uint64_t>(infos.st_dev), 0,
                            static_cast<std::uint64_t>(infos.st_ino)};
}

std::optional<description_fichier> description_de(const struct stat& infos) noexcept {
    const auto i = identite_de(infos);
    return i ? std::optional(description_fichier{*i, static_cast<std::uint64_t>(infos.st_size)})
             : std::nullopt;
}

// File systems whose inode numbers do not tell files apart (FUSE, as sshfs mounts
// it, numbers each name), or that may show one file under two mounts (network
// shares): there a file's identity proves nothing.
bool type_douteux(unsigned long type) {
    switch (type) {
    case 0x65735546: // FUSE
    case 0x6969:     // NFS
    case 0x517b:     // SMB
    case 0xff534d42: // CIFS
    case 0xfe534d42: // SMB2
    case 0x01021997: // 9p
        return true;
    default:
        return false;
    }
}

bool identite_douteuse(int fd) {
    struct statfs infos {};
    return ::fstatfs(fd, &infos) != 0 || type_douteux(static_cast<unsigned long>(infos.f_type));
}

} // namespace

namespace systeme {

poignee_systeme ouvrir_route(const std::filesystem::path& chemin) {
    const poignee_systeme fd = ouvrir(chemin, O_RDONLY, fichier_concerne::route);
    struct stat infos {};
    // Linux opens a folder for reading; to the user it is not a file to read.
    if (::fstat(static_cast<int>(fd), &infos) != 0 || S_ISDIR(infos.st_mode)) {
        const int code = S_ISDIR(infos.st_mode) ? EISDIR : errno;
        ::close(static_cast<int>(fd));
        echouer(code, fichier_concerne::route, chemin);
    }
    return fd;
}

poignee_systeme ouvrir_sortie(const std::filesystem::path& chemin, bool& existait) {
    return ouvrir(chemin, O_WRONLY | O_CREAT, fichier_concerne::sortie, &existait);
}

poignee_systeme ouvrir_pour_relire(const std::filesystem::path& chemin) noexcept {
    return ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

poignee_systeme flux_standard(fichier_concerne fichier) {
    return fichier == fichier_concerne::route ? STDIN_FILENO : STDOUT_FILENO;
}

// Locks keep two runs apart.
void verrouiller(poignee_systeme p, const std::optional<description_fichier>& d, bool ecriture,
                 fichier_concerne fichier) {
    if (d && ::flock(static_cast<int>(p), (ecriture ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 &&
        !sans_verrou_possible(errno)) {
        echouer(errno, fichier);
    }
}

std::streamsize lire(poignee_systeme p, char* s, std::streamsize n, int& code) noexcept {
    const int fd = static_cast<int>(p);
    reprises r;
    for (;;) {
        if (arret_demande()) {
            code = EINTR;
            return -1;
        }
        const ssize_t lus = ::read(fd, s, static_cast<std::size_t>(n));
        if (lus >= 0) {
            return lus;
        }
        code = errno;
        if (!r.encore(fd, POLLIN, code)) {
            return -1;
        }
    }
}

std::streamsize lire_a(poignee_systeme p, std::uint64_t position, char* s, std::size_t n,
                       int& code) noexcept {
    reprises r;
    for (;;) {
        const ssize_t lus = ::pread(static_cast<int>(p), s, n, static_cast<off_t>(position));
        if (lus >= 0) {
            return lus;
        }
        code = errno;
        if (!r.encore(static_cast<int>(p), POLLIN, code)) {
            return -1;
        }
    }
}

std::streamsize ecrire_une_fois(poignee_systeme p, const char* s, std::size_t n,
                                int& code) noexcept {
    const int fd = static_cast<int>(p);
    reprises r;
    for (;;) {
        if (arret_demande()) {
            code = EINTR;
            return -1;
        }
        const ssize_t ecrits = ::write(fd, s, n);
        if (ecrits >= 0) {
            return ecrits;
        }
        code = errno;
        if (!r.encore(fd, POLLOUT, code)) {
            return -1;
        }
    }
}

int code_disque_plein() noexcept {
    return ENOSPC;
}

std::optional<description_fichier> decrire(poignee_systeme p) noexcept {
    struct stat infos {};
    return ::fstat(static_cast<int>(p), &infos) == 0 ? description_de(infos) : std::nullopt;
}

bool meme_fichier(poignee_systeme, poignee_systeme, const description_fichier& da,
                  const description_fichier& db) noexcept {
    return da.identite == db.identite;
}

int tronquer(poignee_systeme p) noexcept {
    return ::ftruncate(static_cast<int>(p), 0) == 0 ? 0 : errno;
}

int fermer(poignee_systeme p) noexcept {
    return ::close(static_cast<int>(p)) == 0 ? 0 : errno;
}

// Linux reports a file's write errors at its close.
int achever(poignee_systeme) noexcept {
    return 0;
}

// A file system reports at each close of any descriptor of the file (NFS's delayed
// write errors, FUSE's flush): a copy's close tells what the file's own would.
int fermer_copie(poignee_systeme p) noexcept {
    const int copie = ::fcntl(static_cast<int>(p), F_DUPFD_CLOEXEC, 3);
    if (copie < 0) {
        return errno == EBADF ? 0 : errno;
    }
    return fermer(copie);
}

void supprimer_creation(poignee_fichier& f, const std::filesystem::path& chemin) noexcept {
    struct stat ouvert {
    }, nomme{};
    if (::fstat(static_cast<int>(f.get()), &ouvert) == 0 && ::stat(chemin.c_str(), &nomme) == 0 &&
        ouvert.st_dev == nomme.st_dev && ouvert.st_ino == nomme.st_ino && nomme.st_size == 0) {
        ::unlink(chemin.c_str());
    }
}

poignee_systeme relire_flux(poignee_systeme flux) noexcept {
    const std::string lien = "/proc/self/fd/" + std::to_string(flux);
    return ::open(lien.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

std::optional<description_fichier> decrire_nomme(const std::filesystem::path& chemin) noexcept {
    struct stat infos {};
    return ::stat(chemin.c_str(), &infos) == 0 ? description_de(infos) : std::nullopt;
}

void echouer(int code, fichier_concerne fichier, const std::filesystem::path& chemin) {
    throw erreur_es(code, genre_posix(code, chemin), fichier);
}

} // namespace systeme

void echouer_manque_de_memoire() {
    throw erreur_es(ENOMEM, genre_echec::autre);
}

bool identite_sure(poignee_systeme p) {
    return !identite_douteuse(static_cast<int>(p));
}

bool identites_sures(const std::filesystem::path& dossier) {
    struct statfs infos {};
    return ::statfs(dossier.c_str(), &infos) == 0 &&
           !type_douteux(static_cast<unsigned long>(infos.f_type));
}

std::optional<identite_fichier> identite(poignee_systeme p) {
    struct stat infos {};
    return ::fstat(static_cast<int>(p), &infos) == 0 ? identite_de(infos) : std::nullopt;
}

// Without opening it: a batch asks for two a route.
std::optional<identite_fichier> identite_nommee(const std::filesystem::path& chemin) {
    const auto d = systeme::decrire_nomme(chemin);
    return d ? std::optional(d->identite) : std::nullopt;
}

int code_meme_fichier() noexcept {
    return 0;
}

bool meme_tube(const std::filesystem::path& a, const std::filesystem::path& b) noexcept {
    struct stat x {
    }, y{};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && S_ISFIFO(x.st_mode) &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

} // namespace conversion
