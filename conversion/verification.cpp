#include "verification.hpp"

#include "distances.hpp"
#include "ligne_trace.hpp"
#include "nombres.hpp"
#include "observateur_positions.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

namespace conversion {

namespace {

// The words of a track line as a PCX5 reader splits it: at blanks.
struct mots_pcx5 {
    std::string_view mots[7];
    std::size_t nombre = 0; // at most 7 counted: the reader wants six
};

mots_pcx5 decouper(std::string_view ligne) {
    mots_pcx5 m;
    for (std::size_t i = 0; m.nombre < 7;) {
        i = ligne.find_first_not_of(" \t", i);
        if (i == std::string_view::npos) {
            break;
        }
        const std::size_t fin = std::min(ligne.find_first_of(" \t", i), ligne.size());
        m.mots[m.nombre++] = ligne.substr(i, fin - i);
        i = fin;
    }
    return m;
}

// A coordinate word as the reader takes it: the hemisphere from its letter, a minus
// sign after the letter passed over, the rest read whole as a number, 0 when it is
// not one.
std::optional<texte_decimal> coordonnee_lue(std::string_view mot, char positif, char negatif) {
    if (mot.empty() || (mot.front() != positif && mot.front() != negatif)) {
        return std::nullopt;
    }
    std::string_view nombre = mot.substr(1);
    if (nombre.starts_with('-')) {
        nombre.remove_prefix(1);
    }
    texte_decimal d = decimal_entier(nombre).value_or(texte_decimal{});
    d.negatif = mot.front() == negatif && !d.negatif;
    return d;
}

double valeur(const texte_decimal& d) {
    std::string texte(d.entiers);
    texte += '.';
    texte += d.decimales;
    std::string_view vue = texte;
    const double v = lire_decimal(vue).value_or(0);
    return d.negatif ? -v : v;
}

// The route's two numbers after character 12 and the reader's, as decimal texts:
// the reader's are views of the track line held here.
class coordonnees_jugees {
public:
    explicit coordonnees_jugees(std::string_view position)
        : pcx5_(caracteres(position, 13, 31), {}) {
        std::string_view route = caracteres(position, 13, position.size());
        if (const auto lat = prefixe_decimal(route); lat && route.starts_with(',')) {
            route.remove_prefix(1);
            const auto lon = prefixe_decimal(route);
            // The route's own number ends at its tag: a line cut where the reader
            // stops may have cut it too.
            if (lon &&
                (route.starts_with('<') || (route.empty() && position.size() < longueur_lue))) {
                lat_route = decimal_entier(*lat);
                lon_route = decimal_entier(*lon);
            }
        }
        const mots_pcx5 mots = decouper(pcx5_.texte());
        if (mots.nombre >= 3) {
            lat_lue = coordonnee_lue(mots.mots[1], 'N', 'S');
            lon_lue = coordonnee_lue(mots.mots[2], 'E', 'W');
        }
    }
    coordonnees_jugees(const coordonnees_jugees&) = delete;
    coordonnees_jugees& operator=(const coordonnees_jugees&) = delete;

    bool lues() const { return lat_route && lon_route && lat_lue && lon_lue; }
    bool conservees() const {
        return lues() && a_5e7_pres(*lat_route, *lat_lue) && a_5e7_pres(*lon_route, *lon_lue);
    }

    std::optional<texte_decimal> lat_route, lon_route, lat_lue, lon_lue;

private:
    ligne_trace pcx5_;
};

// A track line's coordinates: columns 4 to 26 at full width, and up to the date
// when shorter sources have moved it left. The line has no altitude text.
std::string_view colonnes_pcx5(std::string_view ligne) {
    return caracteres(ligne.substr(0, ligne.size() - date_heure.size()), 4, 26);
}

} // namespace

bool coordonnees_conservees(std::string_view position) {
    return coordonnees_jugees(position).conservees();
}

bool altitude_conservee(std::string_view colonnes_position, std::string_view colonne_altitude,
                        std::string_view altitude_route, std::string& mot) {
    const ligne_trace ligne(colonnes_position, colonne_altitude);
    const mots_pcx5 mots = decouper(ligne.texte());
    mot = mots.nombre >= 6 ? mots.mots[5] : std::string_view();
    const auto lue = decimal_entier(mot);
    const auto route = decimal_entier(altitude_route);
    // Equal to the column's precision: the same whole part, and the reader's
    // decimals the first of the route's.
    return lue && route && lue->negatif == route->negatif && lue->entiers == route->entiers &&
           route->decimales.starts_with(lue->decimales);
}

void verification::examiner_position(std::string_view ligne) {
    const coordonnees_jugees j(ligne);
    if (j.conservees()) {
        return;
    }
    ++bilan_.nb_inexacts;
    // How far the GPS puts the point, when both lines give coordinates.
    double ecart = NAN;
    if (j.lues()) {
        ecart = distance_km(valeur(*j.lat_route), valeur(*j.lon_route), valeur(*j.lat_lue),
                            valeur(*j.lon_lue));
        if (std::isfinite(ecart) && !(ecart <= bilan_.ecart_max_km)) {
            bilan_.ecart_max_km = ecart;
        }
    }
    if (constats_ != nullptr) {
        std::string_view route = caracteres(ligne, 13, ligne.size());
        route = route.substr(0, route.find('<'));
        const ligne_trace pcx5(caracteres(ligne, 13, 31), {});
        constats_->constater({constat::genre::inexact, bilan_.nb_points, numero_ligne_, route,
                              colonnes_pcx5(pcx5.texte()), ecart});
    }
}

void verification::garder_altitude(std::string_view ligne) {
    ligne_altitude_.assign(ligne);
}

void verification::examiner_altitude() {
    const std::string_view ligne = ligne_altitude_;
    // The route's altitude: the text between its tags, blanks aside ("+15", "929").
    std::string_view route = caracteres(ligne, 13, ligne.size());
    route = route.substr(0, route.find('<'));
    route = route.substr(std::min(route.find_first_not_of(" \t"), route.size()));
    route = route.substr(0, route.find_last_not_of(" \t") + 1);
    // A regular POSITION line's columns are two words without blanks: any such
    // columns split as they do.
    const std::string_view colonnes =
        position_reguliere_ ? std::string_view("45.000000,6.000000") : colonnes_position_;
    if (altitude_conservee(colonnes, caracteres(ligne, 13, 20), route, mot_altitude_)) {
        return;
    }
    ++bilan_.nb_altitudes_fausses;
    if (constats_ != nullptr) {
        constats_->constater(
            {constat::genre::altitude, bilan_.nb_points, ligne_point_, route, mot_altitude_, NAN});
    }
}

void verification::terminer() {
    finir_point();
    informations_.terminer();
    bilan_.nb_annonces = informations_.nb_etapes();
    bilan_.texte_annonce = informations_.texte_nb_etapes();
    if (informations_.annonce_illisible()) {
        bilan_.annonce_illisible = *informations_.annonce_illisible();
    }
    if (!bilan_.complet() && constats_ != nullptr) {
        const bool illisible = !bilan_.annonce_illisible.empty();
        constats_->constater({illisible ? constat::genre::etapes_illisible : constat::genre::etapes,
                              bilan_.nb_points + bilan_.nb_ignores,
                              informations_.ligne_nb_etapes(),
                              illisible ? bilan_.annonce_illisible : bilan_.texte_annonce,
                              {},
                              NAN});
    }
}

void verification::noter_sans_altitude() {
    ++bilan_.nb_sans_altitude;
    if (constats_ != nullptr) {
        constats_->constater(
            {constat::genre::sans_altitude, bilan_.nb_points, ligne_point_, {}, {}, NAN});
    }
}

void verification::noter_altitude_ignoree() {
    ++bilan_.nb_altitudes_ignorees;
    if (constats_ != nullptr) {
        constats_->constater(
            {constat::genre::altitude_ignoree, bilan_.nb_points, numero_ligne_, {}, {}, NAN});
    }
}

void verification::noter_ignore() {
    ++bilan_.nb_ignores;
    if (constats_ != nullptr) {
        constats_->constater(
            {constat::genre::ignore, bilan_.nb_points, numero_ligne_, {}, {}, NAN});
    }
}

} // namespace conversion
