#include "commande.hpp"
#include "messages.hpp"
#include "sortie_rapport.hpp"

#include <cerrno>
#include <iostream>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// All the bytes to the standard output, waiting for it where it is non-blocking;
// 0, or the system's error number.
int ecrire_sortie_standard(std::string_view octets) {
    const char* s = octets.data();
    std::size_t n = octets.size();
    while (n > 0) {
        const ssize_t ecrits = ::write(STDOUT_FILENO, s, n);
        if (ecrits >= 0) {
            s += ecrits;
            n -= static_cast<std::size_t>(ecrits);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Left non-blocking by a parent program: waits until it takes more.
            pollfd attente{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&attente, 1, -1);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    cli::sortie_rapport tampon(ecrire_sortie_standard);
    std::ostream sortie(&tampon);
    int code = cli::executer(arguments, sortie, std::cerr);
    sortie.flush();
    if (tampon.code_erreur() != 0) {
        std::cerr << cli::messages::echec_sortie_standard(tampon.code_erreur()) << '\n';
        code = 1;
    }
    return code;
}
