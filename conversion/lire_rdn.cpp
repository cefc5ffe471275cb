#include "lire_rdn.hpp"

#include "caracteres.hpp"
#include "lignes.hpp"

namespace conversion {

namespace {

struct sans_verification {
    void position(std::string_view) const noexcept {}
    void autre(std::string_view, bool) const noexcept {}
};

// A check alone keeps no track.
struct sans_trace {
    void ajouter_position(std::string_view) const noexcept {}
    void fixer_altitude(std::string_view) const noexcept {}
};

struct trace_observee {
    trace& t;
    observateur_positions& o;
    void ajouter_position(std::string_view ligne) {
        t.ajouter_position(ligne);
        o.position(ligne);
    }
    void fixer_altitude(std::string_view texte) { t.fixer_altitude(texte); }
};

template <class Trace, class Verification>
void lire(std::streambuf& route, Trace& t, Verification& v) {
    lecteur_lignes lecteur(route, longueur_lue);
    lecteur.pour_chaque_ligne([&t, &v](std::string_view ligne) {
        const std::string_view etiquette = caracteres(ligne, 4, 11);
        if (etiquette == "POSITION") {
            t.ajouter_position(ligne);
            v.position(ligne);
            return;
        }
        const bool altitude = etiquette == "ALTITUDE";
        if (altitude) {
            t.fixer_altitude(caracteres(ligne, 13, 20));
        }
        v.autre(ligne, altitude);
    });
}

} // namespace

void lire_rdn(std::streambuf& route, trace& t) {
    sans_verification v;
    lire(route, t, v);
}

void lire_rdn(std::streambuf& route, trace& t, verification& v) {
    lire(route, t, v);
}

void lire_rdn(std::streambuf& route, trace& t, verification& v, observateur_positions& o) {
    trace_observee observee{t, o};
    lire(route, observee, v);
}

void verifier_rdn(std::streambuf& route, verification& v) {
    sans_trace t;
    lire(route, t, v);
}

} // namespace conversion
