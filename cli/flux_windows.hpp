#pragma once

#include <streambuf>
#include <string>
#include <string_view>

namespace cli {

// A standard stream of the program's UTF-8 texts as Windows programs write them:
// on a console as UTF-16, so that the console's code page is never touched;
// redirected or piped as cmd's own commands write, in the console's output code
// page with CR LF line ends (UTF-8 when there is no console at all).
class flux_windows final : public std::streambuf {
public:
    // `quel`: STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
    explicit flux_windows(unsigned long quel);
    ~flux_windows() override { sync(); }
    // 0, or the system's number for the first write that failed.
    int code_erreur() const noexcept { return code_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    void* h_;
    bool console_;
    unsigned page_;
    std::string octets_;
    int code_ = 0;
};

// The text as a redirected stream carries it in code page `page` (0 or 65001:
// UTF-8): CR LF line ends, and where the page is not UTF-8, "→" as "->" and any
// other character it lacks as its nearest plain one.
std::string texte_redirige(std::wstring_view large, unsigned page);

} // namespace cli
