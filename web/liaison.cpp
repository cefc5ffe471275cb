// The conversion core for the page: a route's bytes in, the PCX5 bytes, the route
// check's lines and each point as the route gives it out. Nothing leaves as an
// exception: a failure comes back as its French text.
#include "conversion/caracteres.hpp"
#include "conversion/ecrire_pcx5.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/lignes.hpp"
#include "conversion/lire_rdn.hpp"
#include "conversion/verification.hpp"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using emscripten::val;

// The route's bytes read in place, without a copy.
struct source_memoire : std::streambuf {
    explicit source_memoire(const std::string& octets) {
        char* debut = const_cast<char*>(octets.data());
        setg(debut, debut, debut + octets.size());
    }
};

// Latitude, longitude and altitude of each POSITION line, and whether its track
// line keeps its coordinates; NaN where the route gives no number.
struct points_dessin {
    std::vector<double> valeurs;
    std::vector<std::uint8_t> inexacts;
};

// The altitude text read as a number, when it is one; a short number brings the
// start of its closing tag into the text ("12.000</").
double altitude(std::string_view texte) {
    texte = texte.substr(0, texte.find('<'));
    while (!texte.empty() && texte.front() == ' ') {
        texte.remove_prefix(1);
    }
    const std::optional<double> v = conversion::lire_decimal(texte);
    while (!texte.empty() && texte.front() == ' ') {
        texte.remove_prefix(1);
    }
    return v && texte.empty() ? *v : NAN;
}

points_dessin lire_points(const std::string& octets) {
    points_dessin p;
    source_memoire source(octets);
    conversion::lecteur_lignes lecteur(source, conversion::longueur_lue);
    lecteur.pour_chaque_ligne([&p](std::string_view ligne) {
        const std::string_view etiquette = conversion::caracteres(ligne, 4, 11);
        if (etiquette == "POSITION") {
            const auto c = conversion::coordonnees_route(ligne);
            p.valeurs.insert(p.valeurs.end(), {c ? c->first : NAN, c ? c->second : NAN, NAN});
            p.inexacts.push_back(conversion::forme_reguliere(ligne) ||
                                         conversion::coordonnees_conservees(ligne)
                                     ? 0
                                     : 1);
        } else if (etiquette == "ALTITUDE" && !p.valeurs.empty()) {
            p.valeurs.back() = altitude(conversion::caracteres(ligne, 13, 20));
        }
    });
    return p;
}

template <class T> val copie(const std::vector<T>& v) {
    return val(emscripten::typed_memory_view(v.size(), v.data())).call<val>("slice");
}

// The bytes of a Uint8Array, copied in one go (embind's own string conversion goes
// a byte at a time: a 97 MB route took a second and a half).
std::string octets_de(const val& tableau) {
    std::string octets(tableau["length"].as<std::size_t>(), '\0');
    val(emscripten::typed_memory_view(octets.size(),
                                      reinterpret_cast<std::uint8_t*>(octets.data())))
        .call<void>("set", tableau);
    return octets;
}

val convertir(const val& tableau) {
    val resultat = val::object();
    try {
        conversion::sans_manque_de_memoire([&] {
            const std::string octets = octets_de(tableau);
            source_memoire route(octets);
            conversion::trace t;
            std::ostringstream details;
            conversion::verification v(&details);
            conversion::lire_rdn(route, t, v);
            std::stringbuf sortie;
            conversion::ecrire_pcx5(sortie, t);
            const std::string pcx5 = sortie.str();
            const points_dessin p = lire_points(octets);
            resultat.set("pcx5",
                         val(emscripten::typed_memory_view(
                                 pcx5.size(), reinterpret_cast<const std::uint8_t*>(pcx5.data())))
                             .call<val>("slice"));
            resultat.set("nb_points", static_cast<double>(t.nb_points()));
            resultat.set("bilan", conversion::ligne_bilan(v.bilan()));
            resultat.set("exact", v.bilan().exact() && !v.bilan().sans_position());
            resultat.set("details", details.str());
            resultat.set("points", copie(p.valeurs));
            resultat.set("inexacts", copie(p.inexacts));
        });
    } catch (const conversion::erreur_es& e) {
        resultat = val::object();
        resultat.set("erreur", conversion::texte_affiche(e.what()));
    }
    return resultat;
}

} // namespace

EMSCRIPTEN_BINDINGS(rdn2pcx5) {
    emscripten::function("convertir", &convertir);
}
