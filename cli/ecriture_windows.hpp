#pragma once

#include <string>
#include <string_view>

namespace cli {

// How a Windows program writes its UTF-8 texts to a standard stream: on a console
// as UTF-16, so that the console's code page is never touched; redirected or piped
// as cmd's own commands write, in the console's output code page with CR LF line
// ends (UTF-8 when there is no console at all). The call takes whole characters.
class ecriture_windows {
public:
    // `quel`: STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
    explicit ecriture_windows(unsigned long quel);
    // 0, or the system's error number.
    int operator()(std::string_view utf8) const;

private:
    unsigned long quel_;
    void* h_;
    bool console_;
    unsigned page_;
};

// The text as a redirected stream carries it in code page `page` (0 or 65001:
// UTF-8): CR LF line ends, and where the page is not UTF-8, "→" as "->" and any
// other character it lacks as its nearest plain one.
std::string texte_redirige(std::wstring_view large, unsigned page);

} // namespace cli
