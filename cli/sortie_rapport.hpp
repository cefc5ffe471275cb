#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

namespace cli {

// The report on a standard stream that is a file or a pipe, written with the
// system's own calls so that a failure is known with its number: a full disk or a
// closed pipe is said, not lost.
class sortie_rapport final : public std::streambuf {
public:
    ~sortie_rapport() override { sync(); }
    // 0, or the system's number for the first write that failed.
    int code_erreur() const noexcept { return code_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    std::string octets_;
    int code_ = 0;
};

// Writes all n bytes to the standard output, waiting for it where it is
// non-blocking; 0, or the system's error number.
int ecrire_sortie_standard(const char* s, std::size_t n);

} // namespace cli
