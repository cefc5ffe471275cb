#include "noms_systeme.hpp"

namespace cli {

std::filesystem::path cle_nom(const std::filesystem::path& chemin) {
    return chemin;
}

} // namespace cli
