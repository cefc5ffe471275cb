#pragma once

#include <string>
#include <string_view>

namespace fenetre {

// The window's UTF-8 texts as the wide texts of the Win32 API.
std::wstring large(std::string_view utf8);

} // namespace fenetre
