#pragma once

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

namespace cli {

// The report on a standard stream, written with the system's own calls so that a
// failure is known with its number: a full disk or a closed pipe is said, not lost.
// Each system gives the call that writes the bytes, all of them: 0, or the system's
// error number. A full buffer is handed over up to its last whole UTF-8 character,
// so that a system that converts the text never receives half of one; a flush hands
// over everything.
class sortie_rapport final : public std::streambuf {
public:
    using ecriture = std::function<int(std::string_view)>;
    explicit sortie_rapport(ecriture ecrire) : ecrire_(std::move(ecrire)) {}
    ~sortie_rapport() override { sync(); }
    // 0, or the system's number for the first write that failed.
    int code_erreur() const noexcept { return code_; }
    // Each line handed over as soon as it is whole: for a terminal, where a person
    // reads the lines as the work goes.
    void par_ligne() noexcept { par_ligne_ = true; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override { return vider(octets_.size()); }

private:
    // Hands over the first n bytes when nothing has failed yet.
    int vider(std::size_t n);
    int vider_si_plein();

    ecriture ecrire_;
    std::string octets_;
    int code_ = 0;
    bool par_ligne_ = false;
};

} // namespace cli
