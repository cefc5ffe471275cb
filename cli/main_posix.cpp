#include "commande.hpp"
#include "messages.hpp"
#include "sortie_rapport.hpp"

#include "conversion/fichier_texte.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Holds each of the three standard descriptors that is closed on the null device, so
// that no route or output opened later is one of them and no message lands in a
// file; says which were closed.
cli::flux_fermes tenir_flux_standards() {
    bool fermes[3] = {};
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free descriptor: this one.
            fermes[fd] = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) == fd;
        }
    }
    return {fermes[0], fermes[1]};
}

volatile std::sig_atomic_t signal_recu = 0;

extern "C" void arreter(int s) {
    signal_recu = s;
    conversion::demander_arret();
}

// SIGINT, SIGTERM and SIGHUP stop the work at its next file call, so that what was
// done is said and an output this run made and never wrote goes; the program then
// ends as the signal asks. A signal ignored when it started (nohup) stays ignored. A
// file size limit gives the program's own failure, not SIGXFSZ's end.
void tenir_signaux() {
    struct sigaction a {};
    a.sa_handler = arreter;
    sigemptyset(&a.sa_mask);
    a.sa_flags = 0; // no SA_RESTART: a call that waits returns, interrupted
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction avant {};
        if (::sigaction(s, nullptr, &avant) == 0 && avant.sa_handler != SIG_IGN) {
            ::sigaction(s, &a, nullptr);
        }
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace

int main(int argc, char** argv) {
    const cli::flux_fermes fermes = tenir_flux_standards();
    tenir_signaux();
    std::ios::sync_with_stdio(false);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    cli::sortie_rapport tampon([&fermes](std::string_view octets) {
        return fermes.sortie ? EBADF : conversion::ecrire_tout(STDOUT_FILENO, octets);
    });
    if (::isatty(STDOUT_FILENO) == 1) {
        tampon.par_ligne();
    }
    std::ostream sortie(&tampon);
    // The report so far goes out before each message, so that both read in the order
    // things happened.
    std::cerr.tie(&sortie);
    int code = cli::executer(std::move(arguments), sortie, std::cerr, fermes);
    std::cerr.tie(nullptr); // the report ends here, before the error stream does
    sortie.flush();
    if (tampon.code_erreur() != 0) {
        std::cerr << (tampon.code_erreur() == EBADF && fermes.sortie
                          ? cli::messages::flux_ferme(false)
                          : cli::messages::echec_sortie_standard(tampon.code_erreur()))
                  << '\n';
        code = 1;
    }
    // Closed and checked, as the system's own tools do: a file system may report a
    // write's failure only there (NFS, FUSE's flush).
    if (!fermes.sortie && tampon.code_erreur() == 0 && ::close(STDOUT_FILENO) != 0 &&
        errno != EBADF) {
        std::cerr << cli::messages::echec_sortie_standard(errno) << '\n';
        code = 1;
    }
    // A message that could not be said (2>/dev/full) is a failure of its own.
    if ((!std::cerr.flush() || ::close(STDERR_FILENO) != 0) && code != 2) {
        code = 1;
    }
    if (signal_recu != 0) {
        std::signal(signal_recu, SIG_DFL);
        std::raise(signal_recu);
    }
    return code;
}
