#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <streambuf>

namespace conversion {

// The buffers between the reader and writer and a system's file calls; each
// platform's text-file layer supplies the calls.
class tampon_lecture final : public std::streambuf {
public:
    // Fills up to n bytes and returns how many, 0 at the end; raises erreur_es.
    using fonction_lire = std::function<std::streamsize(char*, std::streamsize)>;

    explicit tampon_lecture(fonction_lire lire) : lire_(std::move(lire)) {}

protected:
    int_type underflow() override;
    // Bulk reads go straight into the caller's buffer.
    std::streamsize xsgetn(char* s, std::streamsize n) override;

private:
    fonction_lire lire_;
    char octets_[4096];
};

class tampon_ecriture final : public std::streambuf {
public:
    // Writes all n bytes; returns 0 or the system's error number.
    using fonction_ecrire = std::function<int(const char*, std::size_t)>;
    // Raises erreur_es for the system's error number.
    using fonction_echouer = void (*)(int);
    // Waits until the file may take its first byte; returns 0 or the system's error
    // number.
    using fonction_preparer = std::function<int()>;

    tampon_ecriture(fonction_ecrire ecrire, fonction_echouer echouer,
                    fonction_preparer preparer = {});

    // Writes out the block; returns 0 or the system's error number, and on failure
    // the block is dropped.
    int vider() noexcept;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Larger writes cost the system less a byte: the 56 MB output of a 10^6-point
    // track, in 256 KiB blocks instead of 64 KiB, took 0.92 of the CPU time and
    // 0.94 of the time of the whole conversion (50 pairs of runs).
    static constexpr std::size_t taille = 1 << 18;

    void vider_ou_echouer();
    void preparer_ou_echouer();

    fonction_ecrire ecrire_;
    fonction_echouer echouer_;
    fonction_preparer preparer_; // until the first byte
    std::unique_ptr<char[]> octets_;
};

} // namespace conversion
