// Feeds arbitrary bytes through line cutting, lire_rdn and ecrire_pcx5 in memory,
// and checks the output against a plain, byte-at-a-time reading of the same rules.
#include "conversion/ecrire_pcx5.hpp"
#include "conversion/lire_rdn.hpp"
#include "tests/reference_lignes.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string entree(reinterpret_cast<const char*>(donnees), taille);
    std::stringbuf source(entree);
    conversion::trace t;
    conversion::lire_rdn(source, t);
    std::stringbuf sortie;
    conversion::ecrire_pcx5(sortie, t);
    if (sortie.str() != reference::pcx5(entree)) {
        std::abort();
    }
    return 0;
}
