// What the route check adds to reading a route: the reader alone, the reader with
// the check beside it, and the check's two ways of judging a POSITION line, each
// the best of several runs over the route held in memory.
#include "conversion/lire_rdn.hpp"
#include "conversion/verification.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The route's bytes read in place, without a copy.
struct source_memoire : std::streambuf {
    explicit source_memoire(const std::string& octets) {
        char* debut = const_cast<char*>(octets.data());
        setg(debut, debut, debut + octets.size());
    }
};

template <class Travail> double meilleur_ms(Travail&& travail) {
    double meilleur = 1e300;
    for (int essai = 0; essai < 25; ++essai) {
        const auto debut = std::chrono::steady_clock::now();
        travail();
        const std::chrono::duration<double, std::milli> duree =
            std::chrono::steady_clock::now() - debut;
        meilleur = std::min(meilleur, duree.count());
    }
    return meilleur;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage : cout_verification FICHIER_RDN\n");
        return 2;
    }
    std::ifstream f(argv[1], std::ios::binary);
    const std::string route{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    std::vector<std::string> positions;
    {
        std::istringstream lignes(route);
        for (std::string ligne; std::getline(lignes, ligne);) {
            if (ligne.size() > 11 && ligne.compare(3, 8, "POSITION") == 0) {
                positions.push_back(ligne.substr(0, ligne.find('\r')));
            }
        }
    }

    std::size_t garde = 0; // keeps the work from being optimised away
    const double seul = meilleur_ms([&] {
        source_memoire source(route);
        conversion::trace t;
        conversion::lire_rdn(source, &t);
        garde += t.nb_points();
    });
    const double verifie = meilleur_ms([&] {
        source_memoire source(route);
        conversion::trace t;
        conversion::verification v;
        conversion::lire_rdn(source, &t, &v);
        garde += v.bilan().nb_inexacts;
    });
    const double rapide = meilleur_ms([&] {
        for (const std::string& p : positions) {
            garde += conversion::forme_reguliere(p);
        }
    });
    const double soignee = meilleur_ms([&] {
        for (const std::string& p : positions) {
            garde += conversion::coordonnees_conservees(p);
        }
    });
    std::printf("lecture seule %.1f ms, avec la vérification %.1f ms (+%.1f %%)\n", seul, verifie,
                100 * (verifie - seul) / seul);
    std::printf("%zu lignes POSITION : forme régulière %.1f ms, lecture soignée %.1f ms\n",
                positions.size(), rapide, soignee);
    return garde == 0 ? 1 : 0;
}
