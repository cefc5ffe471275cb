#include "commande.hpp"

#include <cerrno>
#include <iostream>
#include <poll.h>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The report on the standard output, written with the system's own calls so that a
// failure is known with its number: a full disk or a closed pipe is said, not lost.
// A non-blocking descriptor (as some parent programs leave it) is waited for.
class sortie_standard final : public std::streambuf {
public:
    ~sortie_standard() override { sync(); }
    int code_erreur() const noexcept { return code_; }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            octets_ += traits_type::to_char_type(c);
        }
        return octets_.size() >= 4096 && sync() != 0 ? traits_type::eof() : traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        octets_.append(s, static_cast<std::size_t>(n));
        return octets_.size() >= 4096 && sync() != 0 ? 0 : n;
    }
    int sync() override {
        std::size_t fait = 0;
        while (fait < octets_.size() && code_ == 0) {
            const ssize_t n = ::write(STDOUT_FILENO, octets_.data() + fait, octets_.size() - fait);
            if (n >= 0) {
                fait += static_cast<std::size_t>(n);
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd attente{STDOUT_FILENO, POLLOUT, 0};
                ::poll(&attente, 1, -1);
            } else if (errno != EINTR) {
                code_ = errno;
            }
        }
        octets_.clear();
        return code_ == 0 ? 0 : -1;
    }

private:
    std::string octets_;
    int code_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    sortie_standard tampon;
    std::ostream sortie(&tampon);
    int code = cli::executer(arguments, sortie, std::cerr);
    sortie.flush();
    if (tampon.code_erreur() != 0) {
        std::cerr << cli::echec_sortie_standard(tampon.code_erreur()) << '\n';
        code = 1;
    }
    return code;
}
