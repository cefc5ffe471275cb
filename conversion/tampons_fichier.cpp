/*
 * Bridges std::streambuf to system file calls given as functions. Reading refills a 4096-byte get
 * area through lire_, and writing gathers bytes in a 256 KiB put area that ecrire_ drains. The
 * writer runs preparer_ once before its first byte, and hands any nonzero error number to
 * echouer_.
 */
#include "tampons_fichier.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace conversion {

tampon_lecture::int_type tampon_lecture::underflow() {
    // Called only once the get area is empty; a read of 0 bytes is taken as the end.
    const std::streamsize lus = lire_(octets_, sizeof octets_);
    if (lus == 0) {
        return traits_type::eof();
    }
    setg(octets_, octets_, octets_ + lus);
    return traits_type::to_int_type(octets_[0]);
}

std::streamsize tampon_lecture::xsgetn(char* s, std::streamsize n) {
    // Buffered bytes go out first, even when there are fewer than n, without calling lire_; only
    // an empty buffer reads straight into s.
    const std::streamsize en_attente = egptr() - gptr();
    if (en_attente > 0) {
        const std::streamsize pris = std::min(en_attente, n);
        std::memcpy(s, gptr(), static_cast<std::size_t>(pris));
        gbump(static_cast<int>(pris));
        return pris;
    }
    return lire_(s, n);
}

tampon_ecriture::tampon_ecriture(fonction_ecrire ecrire, fonction_echouer echouer,
                                 fonction_preparer preparer)
    : ecrire_(std::move(ecrire)), echouer_(echouer), preparer_(std::move(preparer)),
      octets_(new char[taille]) {
    setp(octets_.get(), octets_.get() + taille);
}

int tampon_ecriture::vider() noexcept {
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    const int code = n == 0 ? 0 : ecrire_(pbase(), n);
    // The area is reset even after a failed write, so a failed block is never written again.
    setp(octets_.get(), octets_.get() + taille);
    return code;
}

void tampon_ecriture::vider_ou_echouer() {
    if (const int code = vider(); code != 0) {
        echouer_(code);
    }
}

void tampon_ecriture::preparer_ou_echouer() {
    if (preparer_) {
        // exchange clears preparer_ before it runs, so it runs at most once, whether it fails or
        // not.
        if (const int code = std::exchange(preparer_, nullptr)(); code != 0) {
            echouer_(code);
        }
    }
}

tampon_ecriture::int_type tampon_ecriture::overflow(int_type c) {
    preparer_ou_echouer();
    vider_ou_echouer();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize tampon_ecriture::xsputn(const char* s, std::streamsize n) {
    preparer_ou_echouer();
    if (n <= epptr() - pptr()) {
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    std::streamsize reste = n;
    while (reste > 0) {
        // Example: with 262000 bytes held and 500 to add, 144 fill the block, it is flushed, then
        // the other 356 follow.
        if (pptr() == epptr()) {
            vider_ou_echouer();
        }
        const std::streamsize pris = std::min<std::streamsize>(reste, epptr() - pptr());
        std::memcpy(pptr(), s, static_cast<std::size_t>(pris));
        pbump(static_cast<int>(pris));
        s += pris;
        reste -= pris;
    }
    return n;
}

int tampon_ecriture::sync() {
    vider_ou_echouer();
    return 0;
}

} // namespace conversion
