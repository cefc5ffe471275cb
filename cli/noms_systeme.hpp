#pragma once

#include <filesystem>

namespace cli {

// A path as the system compares file names: two paths with the same key name
// one file. Windows ignores case; Linux compares bytes (a case-blind volume there
// is caught when the second output turns out to be the first).
std::filesystem::path cle_nom(const std::filesystem::path& chemin);

} // namespace cli
