// Loaded before the C library, it makes a call fail with the error number that its
// variable gives: every flock with RDN2PCX5_ERREUR_VERROU, as on a file system that
// has no locks to give, or only the exclusive ones (an output's) with
// RDN2PCX5_ERREUR_VERROU_EXCLUSIF; every ftruncate with RDN2PCX5_ERREUR_VIDAGE; every read with
// RDN2PCX5_ERREUR_LECTURE. Without its variable, a call is the system's.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

template <class Appel> Appel suivant(const char* nom) {
    return reinterpret_cast<Appel>(::dlsym(RTLD_NEXT, nom));
}

bool refuse(const char* variable) {
    const char* code = std::getenv(variable);
    if (code == nullptr) {
        return false;
    }
    errno = std::atoi(code);
    return true;
}

} // namespace

extern "C" int flock(int fd, int operation) {
    const bool refuse_ici =
        refuse("RDN2PCX5_ERREUR_VERROU") ||
        ((operation & LOCK_EX) != 0 && refuse("RDN2PCX5_ERREUR_VERROU_EXCLUSIF"));
    return refuse_ici ? -1 : suivant<int (*)(int, int)>("flock")(fd, operation);
}

extern "C" int ftruncate(int fd, off_t taille) {
    return refuse("RDN2PCX5_ERREUR_VIDAGE") ? -1
                                            : suivant<int (*)(int, off_t)>("ftruncate")(fd, taille);
}

extern "C" ssize_t read(int fd, void* octets, size_t n) {
    return refuse("RDN2PCX5_ERREUR_LECTURE")
               ? -1
               : suivant<ssize_t (*)(int, void*, size_t)>("read")(fd, octets, n);
}
