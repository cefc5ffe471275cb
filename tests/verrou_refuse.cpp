// Loaded before the C library: every flock fails with the error number given in
// RDN2PCX5_ERREUR_VERROU, as on a file system that has no locks to give.
#include <cerrno>
#include <cstdlib>

extern "C" int flock(int, int) {
    const char* code = std::getenv("RDN2PCX5_ERREUR_VERROU");
    errno = code != nullptr ? std::atoi(code) : ENOLCK;
    return -1;
}
