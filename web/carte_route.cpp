#include "carte_route.hpp"

#include "conversion/textes.hpp"

#include <cmath>

namespace web {

namespace {

using conversion::textes::chiffres;

// Counts as a reader reads them: "10 000 points".
std::string nombre_de(std::size_t n, std::string_view singulier) {
    return conversion::textes::nombre_de(n, singulier, chiffres::groupes);
}

// "3 points", "1 point" as the subject of a verb: "3 points sont", "1 point est".
std::string sujet(std::size_t n, const char* singulier, const char* pluriel) {
    return nombre_de(n, "point") + ' ' + (n >= 2 ? pluriel : singulier);
}

// How far a GPS puts the points from where they are: "le placera …" for one point,
// "les placera …" for several.
std::string placera(std::size_t n, double km) {
    const std::string position = n >= 2 ? " de leur vraie position" : " de sa vraie position";
    const std::string verbe = n >= 2 ? "les placera " : "le placera ";
    if (!std::isfinite(km)) {
        return verbe + "à côté" + position;
    }
    if (km < 0.001) {
        return verbe + "à moins d'un mètre" + position;
    }
    return verbe + (n >= 2 ? "jusqu'à " : "à ") + conversion::textes::distance(km) + position;
}

} // namespace

textes_route textes_de(const mesures_route& m) {
    const conversion::bilan_verification& b = m.bilan;
    textes_route t;
    // What the PCX5 file gets wrong besides rounding.
    const bool defaut_pcx5 =
        b.nb_ignores != 0 || b.nb_sans_altitude != 0 || b.nb_altitudes_fausses != 0;
    const bool negligeable = b.nb_inexacts != 0 && std::isfinite(m.ecart_max_km) &&
                             m.ecart_max_km < ecart_negligeable_km;
    const bool exact = b.exact() && b.complet() && !b.sans_position();
    const bool proche = negligeable && !defaut_pcx5 && b.complet();
    t.verdict = exact ? "exact" : proche ? "proche" : "inexact";
    t.verdict_mots = b.sans_position() ? "aucun point"
                     : exact           ? "exacte"
                     : proche          ? "exacte à quelques mètres près"
                     : b.exact()       ? "peut-être coupée"
                                       : "points en cause";
    t.pcx5_deconseille = defaut_pcx5 || (b.nb_inexacts != 0 && !negligeable);

    std::string e;
    const auto phrase = [&e](const std::string& p) { e += (e.empty() ? "" : " ") + p; };
    if (!b.complet()) {
        phrase("La route annonce " + nombre_de(*b.nb_annonces, "point") + " mais en contient " +
               conversion::textes::entier(b.nb_points + b.nb_ignores, chiffres::groupes) +
               " : le fichier a peut-être été coupé. Vérifiez la trace, ou reprenez la "
               "route d'origine.");
    }
    if (b.nb_sans_altitude != 0) {
        phrase("Un GPS refusera tout le fichier PCX5 : " +
               sujet(b.nb_sans_altitude, "n'a pas", "n'ont pas") + " d'altitude.");
    }
    if (b.nb_inexacts != 0) {
        if (negligeable) {
            phrase("Le fichier PCX5 arrondit " + nombre_de(b.nb_inexacts, "point") + " : un GPS " +
                   placera(b.nb_inexacts, m.ecart_max_km) +
                   ", ce qui ne se voit pas sur le terrain.");
        } else {
            phrase("Le fichier PCX5 déplace " + nombre_de(b.nb_inexacts, "point") + " : un GPS " +
                   placera(b.nb_inexacts, m.ecart_max_km) + ".");
        }
    }
    if (b.nb_altitudes_fausses != 0) {
        phrase("Le GPS lira une altitude fausse (0 m) pour " +
               nombre_de(b.nb_altitudes_fausses, "point") + ".");
    }
    if (b.nb_ignores != 0) {
        phrase(sujet(b.nb_ignores, "est décalé", "sont décalés") +
               " dans la route : le fichier PCX5 ne les reprend pas.");
    }
    if (!e.empty() && b.nb_points != 0) {
        const std::size_t route = b.nb_points + b.nb_ignores;
        const std::size_t laisses = route > m.nb_gpx ? route - m.nb_gpx : 0;
        if (t.pcx5_deconseille) {
            phrase("N'utilisez pas le fichier PCX5 pour cette route : prenez le fichier GPX,");
            e += laisses == 0 ? " qui garde chaque point exact."
                              : " qui garde exacts les points qu'il contient.";
        } else if (laisses == 0 && b.nb_inexacts != 0) {
            phrase(b.nb_inexacts >= 2 ? "Le fichier GPX les garde exacts."
                                      : "Le fichier GPX le garde exact.");
        }
    }
    t.explication = e;

    if (!b.sans_position()) {
        t.fichiers = "GPX : pour les téléphones et les GPS de ces quinze dernières années. "
                     "PCX5 : pour les anciens GPS qui ne lisent que lui.";
        if (m.nb_pcx5 != m.nb_gpx) {
            t.fichiers += " Le fichier GPX tient " + nombre_de(m.nb_gpx, "point") +
                          ", le fichier PCX5 " +
                          conversion::textes::entier(m.nb_pcx5, chiffres::groupes) + '.';
        }
    }
    return t;
}

} // namespace web
