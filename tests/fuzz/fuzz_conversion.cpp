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
#include <vector>

namespace {

std::string morceau(const std::string& s, std::size_t premier, std::size_t nombre) {
    return premier - 1 < s.size() ? s.substr(premier - 1, nombre) : std::string();
}

void verifier(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string entree(reinterpret_cast<const char*>(donnees), taille);
    std::stringbuf source(entree);
    conversion::trace t;
    conversion::lire_rdn(source, t);
    std::stringbuf sortie;
    conversion::ecrire_pcx5(sortie, t);
    const std::string octets = sortie.str();

    std::string entete;
    for (auto ligne : conversion::entete) {
        entete.append(ligne).append("\r\n");
    }
    verifier(entete.size() == 351 && octets.compare(0, 351, entete) == 0);

    std::vector<std::string> positions, altitudes;
    for (const std::string& l : reference::lignes_simples(entree)) {
        const std::string etiquette = morceau(l, 4, 8);
        if (etiquette == "POSITION") {
            positions.push_back(l);
            altitudes.emplace_back();
        } else if (etiquette == "ALTITUDE" && !positions.empty()) {
            altitudes.back() = morceau(l, 13, 8);
        }
    }
    verifier(t.nb_points() == positions.size());

    std::size_t p = 351;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const std::string& P = positions[k];
        const bool ouest = morceau(P, 23, 1) == "-";
        const std::string attendue = "T  N" + morceau(P, 13, 9) + "0 " + (ouest ? "W" : "E") +
                                     "00" + morceau(P, ouest ? 24 : 23, 8) +
                                     " 01-JAN-00 00:00:00 " + altitudes[k] + "\r\n";
        verifier(octets.compare(p, attendue.size(), attendue) == 0);
        p += attendue.size();
    }
    verifier(p == octets.size());
    return 0;
}
