/*
 * Turns a route check's tallies and a route's measures into the French sentences the page shows a
 * hiker. textes_de writes distance, climb, altitudes and walking time from conversion::mesures,
 * leaving a text empty when its figure is not finite. carte_de pairs each format of the formats
 * table with what its file holds, puts the exact formats first, and joins one sentence per problem
 * into the explanation. It then names the file to take, and ends with what each file is for. The
 * helpers above them compose counts, distances and durations with grouped digits.
 */
#include "carte_route.hpp"

#include "conversion/distances.hpp"
#include "conversion/textes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace web {

namespace {

using conversion::textes::chiffres;

// Counts as a reader reads them: "10 000 points".
std::string nombre_de(std::size_t n, std::string_view singulier) {
    return conversion::textes::nombre_de(n, singulier, chiffres::groupes);
}

std::string entier(std::size_t n) {
    return conversion::textes::entier(n, chiffres::groupes);
}

// "3 points", "1 point" as the subject of a verb: "3 points sont", "1 point est".
std::string sujet(std::size_t n, const char* singulier, const char* pluriel) {
    // The verb follows the count: 2 and above take the plural form, 0 and 1 the singular one.
    return nombre_de(n, "point") + ' ' + (n >= 2 ? pluriel : singulier);
}

// How far a GPS puts the points from where they are: "le placera …" for one point,
// "les placera …" for several.
std::string placera(std::size_t n, double km) {
    const std::string position = n >= 2 ? " de leur vraie position" : " de sa vraie position";
    const std::string verbe = n >= 2 ? "les placera " : "le placera ";
    // A gap that is not finite has no figure to print, so the sentence only says the points land
    // beside their place.
    if (!std::isfinite(km)) {
        return verbe + "à côté" + position;
    }
    // Below 0.001 km, one metre, a figure would say little, so the text says "less than a metre"
    // instead.
    if (km < 0.001) {
        return verbe + "à moins d'un mètre" + position;
    }
    // For several points km is the largest gap, hence "jusqu'à"; a single point is placed exactly
    // that far.
    return verbe + (n >= 2 ? "jusqu'à " : "à ") + conversion::textes::distance(km) + position;
}

// "le fichier PCX5", "le fichier PCX5 ni le fichier KML".
std::string les_fichiers(const std::vector<const fichier_route*>& f, std::string_view lien) {
    std::string t;
    for (const fichier_route* x : f) {
        // The separator goes only between items: two files give "le fichier A ni le fichier B".
        t += (t.empty() ? "" : std::string(lien)) + "le fichier " + std::string(x->format->titre);
    }
    return t;
}

// "4 h 35", "4 h", "35 min".
std::string duree(double minutes) {
    // Rounds to whole minutes before splitting: 275.4 gives 275, "4 h 35"; 245 gives "4 h 05"; 240
    // gives "4 h"; 59.6 rounds to 60 and gives "1 h".
    const auto m = static_cast<long long>(std::llround(minutes));
    if (m < 60) {
        return std::to_string(m) + " min";
    }
    const long long reste = m % 60;
    return std::to_string(m / 60) + " h" +
           (reste == 0 ? std::string() : (reste < 10 ? " 0" : " ") + std::to_string(reste));
}

std::string metres(double m) {
    return conversion::textes::decimal(m, 0, chiffres::groupes) + " m";
}

} // namespace

textes_mesures textes_de(const conversion::mesures& m) {
    textes_mesures t;
    // An empty km marks a distance that is not finite; the legend and the walking text then leave
    // it out.
    const std::string km =
        std::isfinite(m.distance_km)
            ? conversion::textes::decimal(m.distance_km, 1, chiffres::groupes) + " km"
            : std::string();
    // The altitude line is chosen by d_plus alone. Without it the legend falls back to the
    // distance, and with neither it stays empty.
    if (std::isfinite(m.d_plus)) {
        t.legende = (km.empty() ? std::string() : km + ", ") + "D+ " + metres(m.d_plus) +
                    ", D\u2212 " + metres(m.d_moins) + " ; altitude de " + metres(m.altitude_min) +
                    " à " + metres(m.altitude_max) + '.';
        t.sommet = metres(m.altitude_max);
        t.point_bas = metres(m.altitude_min);
    } else if (!km.empty()) {
        t.legende = km + " ; aucune altitude.";
    }
    // With no walking time but a known distance, the text says why there is none; with neither, it
    // stays empty.
    if (std::isfinite(m.minutes_marche)) {
        t.marche =
            "\u2248 " + duree(m.minutes_marche) + " de marche (règle DIN 33466, sans les pauses)";
    } else if (!km.empty()) {
        t.marche = "Pas de temps de marche : la route ne donne aucune altitude, et la règle "
                   "DIN 33466 compte les montées et les descentes.";
    }
    // Built from the conversion constants, so the stated radius and threshold follow them.
    t.calcul = "Distance mesurée d'un point au suivant sur une sphère de " +
               conversion::textes::decimal(conversion::rayon_terre_km, 0, chiffres::groupes) +
               " km de rayon ; dénivelé compté par montées et descentes de plus de " +
               conversion::textes::decimal(conversion::seuil_denivele_m, 0) +
               " m ; altitudes minimale et maximale sur tous les points ; temps de marche "
               "selon la règle DIN 33466 : la distance à 4 km/h, la montée à 300 m/h et la "
               "descente à 500 m/h, le plus long des deux temps plus la moitié de l'autre, "
               "arrondi à 5 minutes, sans les pauses.";
    return t;
}

carte_route carte_de(const conversion::bilan_verification& b,
                     const std::vector<std::pair<std::size_t, std::size_t>>& tenus) {
    carte_route c;
    c.verdict = conversion::verdict_de(b);
    const bool en_cause = conversion::points_en_cause(b);
    // The route's full count: the points read plus the shifted ones that no file takes.
    const std::size_t route = b.nb_points + b.nb_ignores;
    const auto formats = conversion::formats();
    // A route without a point offers nothing. Entry i of tenus belongs to formats[i], and the
    // shorter of the two bounds the loop.
    if (b.nb_points != 0) {
        for (std::size_t i = 0; i < formats.size() && i < tenus.size(); ++i) {
            c.offerts.push_back(
                {&formats[i], tenus[i].first, tenus[i].second, !formats[i].exact && en_cause});
        }
        // The files that keep the route's own numbers first.
        std::stable_partition(c.offerts.begin(), c.offerts.end(),
                              [](const fichier_route& f) { return f.format->exact; });
    }
    const std::string_view pcx5 = conversion::format_pcx5().titre;

    std::string e;
    // Joins sentences with one space; e stays empty when no case below applies.
    const auto phrase = [&e](const std::string& p) { e += (e.empty() ? "" : " ") + p; };
    if (!b.annonce_illisible.empty()) {
        phrase("La route annonce « " + b.annonce_illisible +
               " » points, ce qui n'est pas un nombre : le fichier a peut-être été abîmé. "
               "Vérifiez la trace, ou reprenez la route d'origine.");
    } else if (!b.complet()) {
        // A count equal to the largest size_t is shown as the route's own text instead of a
        // number.
        const std::string annonces = *b.nb_annonces == std::numeric_limits<std::size_t>::max()
                                         ? b.texte_annonce + " points"
                                         : nombre_de(*b.nb_annonces, "point");
        phrase("La route annonce " + annonces + " mais en contient " + entier(route) +
               " : le fichier a peut-être été coupé. Vérifiez la trace, ou reprenez la route "
               "d'origine.");
    }
    if (b.complet() && b.sans_position()) {
        phrase("Aucun point : ce n'est sans doute pas une route IGN Rando.");
    }
    if (b.nb_sans_altitude != 0) {
        phrase("Un GPS refusera tout le fichier " + std::string(pcx5) + " : " +
               sujet(b.nb_sans_altitude, "n'a pas", "n'ont pas") + " d'altitude.");
    }
    if (b.nb_inexacts != 0) {
        // A finite largest gap under the threshold makes the file "round" the points rather than
        // "move" them, and adds that it cannot be seen on the ground.
        const bool negligeable =
            std::isfinite(b.ecart_max_km) && b.ecart_max_km < conversion::ecart_negligeable_km;
        phrase("Le fichier " + std::string(pcx5) + (negligeable ? " arrondit " : " déplace ") +
               nombre_de(b.nb_inexacts, "point") + " : un GPS " +
               placera(b.nb_inexacts, b.ecart_max_km) +
               (negligeable ? ", ce qui ne se voit pas sur le terrain." : "."));
    }
    if (b.nb_altitudes_fausses != 0) {
        phrase("Le GPS lira une altitude fausse (0 m) pour " +
               nombre_de(b.nb_altitudes_fausses, "point") + ".");
    }
    if (b.nb_ignores != 0) {
        phrase(sujet(b.nb_ignores, "est décalé", "sont décalés") +
               (b.nb_ignores >= 2 ? " dans la route : aucun fichier ne les reprend."
                                  : " dans la route : aucun fichier ne le reprend."));
    }
    if (b.nb_altitudes_ignorees != 0) {
        phrase(nombre_de(b.nb_altitudes_ignorees, "altitude") +
               (b.nb_altitudes_ignorees >= 2
                    ? " sont décalées dans la route : aucun fichier ne les reprend."
                    : " est décalée dans la route : aucun fichier ne la reprend."));
    }
    for (const fichier_route& f : c.offerts) {
        // Altitudes a file leaves out beyond those the route itself shifts are the unreadable
        // ones. With 5 left out and 3 shifted, 2 are reported; the test keeps the subtraction from
        // wrapping below zero.
        const std::size_t illisibles = f.nb_altitudes_laissees > b.nb_altitudes_ignorees
                                           ? f.nb_altitudes_laissees - b.nb_altitudes_ignorees
                                           : 0;
        if (illisibles != 0) {
            phrase(
                "Le fichier " + std::string(f.format->titre) + " laisse de côté " +
                nombre_de(illisibles, "altitude") +
                (illisibles >= 2 ? " qui ne sont pas des nombres." : " qui n'est pas un nombre."));
        }
    }
    std::vector<const fichier_route*> deconseilles, exacts;
    for (const fichier_route& f : c.offerts) {
        (f.deconseille ? deconseilles : exacts).push_back(&f);
    }
    // A file is recommended only when something was said and the first file not advised against is
    // exact. Since only inexact formats can be advised against, that is the first exact file after
    // the partition.
    if (!e.empty() && !exacts.empty() && exacts.front()->format->exact) {
        const fichier_route& pris = *exacts.front();
        // Shifted points count in route but no file holds them, so tous is false whenever the
        // route has any.
        const bool tous = pris.nb_points == route;
        if (!deconseilles.empty()) {
            std::string p = "N'utilisez pas " + les_fichiers(deconseilles, " ni ") +
                            " pour cette route : prenez le fichier " +
                            std::string(pris.format->titre);
            p += tous ? ", qui garde chaque point exact."
                      : ", qui garde exacts les " + entier(pris.nb_points) +
                            (pris.nb_points >= 2 ? " points qu'il tient." : " point qu'il tient.");
            phrase(p);
        } else if (tous && b.nb_inexacts != 0) {
            phrase("Le fichier " + std::string(pris.format->titre) +
                   (b.nb_inexacts >= 2 ? " les garde exacts." : " le garde exact."));
        }
    }
    if (c.offerts.empty()) {
        phrase("Rien à télécharger.");
    }
    c.explication = e;

    for (const fichier_route& f : c.offerts) {
        c.fichiers += (c.fichiers.empty() ? "" : " ") + std::string(f.format->usage);
    }
    // When any file holds fewer points than the route, every file's count is listed. With 120
    // points and 3 shifted: "La route a 120 points : le fichier X en tient 117, le fichier Y 117."
    const bool manque =
        std::any_of(c.offerts.begin(), c.offerts.end(),
                    [route](const fichier_route& f) { return f.nb_points < route; });
    if (manque) {
        std::string tenus;
        for (const fichier_route& f : c.offerts) {
            tenus += (tenus.empty() ? "le fichier " : ", le fichier ") +
                     std::string(f.format->titre) + (tenus.empty() ? " en tient " : " ") +
                     entier(f.nb_points);
        }
        c.fichiers += " La route a " + nombre_de(route, "point") + " : " + tenus + '.';
    }
    return c;
}

} // namespace web
