#pragma once

#include <filesystem>
#include <string>

namespace fenetre {

// The application title: the executable's file name without its folder and without
// everything from its first ".", every character after the first in lower case.
std::u16string titre_application(const std::filesystem::path& executable);

} // namespace fenetre
