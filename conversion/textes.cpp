/*
 * Composes the French report texts from the core's counts and findings: whole and decimal numbers
 * with optional thousands grouping, counts with plural agreement, a route's check summary,
 * per-point findings, each format's warning, and output and track names. The private helpers
 * problemes, annonce and joindre are shared by bilan and the two warnings, so a count reads the
 * same in each of them. cite lets each front end choose how the route's own bytes appear.
 */
#include "textes.hpp"

#include "nombres.hpp"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace conversion::textes {

namespace {

// "1 inexact, 0 ignoré", and the points without altitude and the altitudes read
// wrong when there are some.
std::string problemes(const bilan_verification& b, chiffres c = chiffres::bruts) {
    // The inexact and ignored counts always appear, even at 0; the three altitude counts appear
    // only when nonzero.
    std::string texte =
        nombre_de(b.nb_inexacts, "inexact", c) + ", " + nombre_de(b.nb_ignores, "ignoré", c);
    if (b.nb_sans_altitude != 0) {
        texte += ", " + entier(b.nb_sans_altitude, c) + " sans altitude";
    }
    if (b.nb_altitudes_fausses != 0) {
        texte += ", " + entier(b.nb_altitudes_fausses, c) +
                 (b.nb_altitudes_fausses >= 2 ? " altitudes fausses" : " altitude fausse");
    }
    if (b.nb_altitudes_ignorees != 0) {
        texte += ", " + entier(b.nb_altitudes_ignorees, c) +
                 (b.nb_altitudes_ignorees >= 2 ? " altitudes ignorées" : " altitude ignorée");
    }
    return texte;
}

// "la route annonce 500 points, en contient 498": what a file cut short looks like;
// "la route annonce « +4 » points, ce qui n'est pas un nombre".
std::string annonce(const bilan_verification& b, chiffres c = chiffres::bruts) {
    if (!b.annonce_illisible.empty()) {
        return "la route annonce « " + b.annonce_illisible +
               " » points, ce qui n'est pas un nombre";
    }
    // Used only for a route that is not complete, so nb_annonces is taken as set; at the largest
    // size_t the count is shown from its own text instead of as a number.
    const std::string annonces = *b.nb_annonces == std::numeric_limits<std::size_t>::max()
                                     ? b.texte_annonce + " points"
                                     : nombre_de(*b.nb_annonces, "point", c);
    // Ignored points are counted as contained: they are in the file even though they are not
    // converted.
    return "la route annonce " + annonces + ", en contient " +
           entier(b.nb_points + b.nb_ignores, c);
}

// The parts of a text, " ; " between them, the empty ones left out.
std::string joindre(std::initializer_list<std::string> parties) {
    std::string texte;
    for (const std::string& p : parties) {
        // Empty parts are skipped, so they never leave a doubled separator.
        if (!p.empty()) {
            texte += texte.empty() ? p : " ; " + p;
        }
    }
    return texte;
}

std::string cite(std::string_view octets, citation citer) {
    // Without a citer, the bytes are copied as they are.
    return citer != nullptr ? citer(octets) : std::string(octets);
}

} // namespace

std::string entier(unsigned long long n, chiffres c) {
    std::string chiffres_n = std::to_string(n);
    if (c == chiffres::bruts) {
        return chiffres_n;
    }
    std::string texte;
    for (std::size_t i = 0; i < chiffres_n.size(); ++i) {
        // A space goes before each digit that starts a group of three counted from the right:
        // "1234567" gets one before 2 and one before 5, giving "1 234 567".
        if (i != 0 && (chiffres_n.size() - i) % 3 == 0) {
            // U+202F, three bytes in UTF-8.
            texte += "\u202f";
        }
        texte += chiffres_n[i];
    }
    return texte;
}

std::string decimal(double v, int decimales, chiffres c) {
    const double echelle = std::pow(10.0, decimales);
    // Rounds once, on the scaled whole number: 15.66 at 1 decimal gives n = 157, written "15" then
    // ",7"; -0.04 at 1 decimal rounds to n = 0 and loses its sign.
    const long long n = std::llround(v * echelle);
    const auto absolu = static_cast<unsigned long long>(n < 0 ? -n : n);
    const auto unite = static_cast<unsigned long long>(echelle);
    std::string texte(n < 0 ? "-" : "");
    texte += entier(absolu / unite, c);
    if (decimales > 0) {
        const std::string fraction = std::to_string(absolu % unite);
        texte += ',';
        // The fraction is padded on the left: 0.05 at 2 decimals gives fraction "5" and the text
        // "0,05".
        texte.append(static_cast<std::size_t>(decimales) - fraction.size(), '0');
        texte += fraction;
    }
    return texte;
}

std::string nombre_de(std::size_t n, std::string_view singulier, chiffres c) {
    return entier(n, c) + ' ' + std::string(singulier) + (n >= 2 ? "s" : "");
}

std::string bilan(const bilan_verification& b, chiffres c) {
    const std::string points = nombre_de(b.nb_points, "point", c) + ", ";
    // The missing-points text ends every form, after " ; ", when the route holds fewer points than
    // it announces.
    const std::string fin = b.complet() ? std::string() : " ; " + annonce(b, c);
    if (b.sans_position()) {
        return points + "aucune ligne POSITION" + fin;
    }
    if (b.exact()) {
        return points + (b.nb_points == 1 ? "exact" : "tous exacts") + fin;
    }
    return points + problemes(b, c) + fin;
}

std::string constat(const conversion::constat& c, citation citer) {
    switch (c.quoi) {
    case constat::genre::ignore:
        return "point ignoré, étiquette POSITION hors des colonnes 4 à 11";
    case constat::genre::altitude_ignoree:
        return "altitude ignorée, étiquette ALTITUDE hors des colonnes 4 à 11";
    case constat::genre::sans_altitude:
        return "point " + std::to_string(c.point) +
               " : sans altitude : un lecteur PCX5 refuse tout le fichier";
    case constat::genre::altitude: {
        // What the reader makes of its word: the number when it is wholly one, 0 else.
        const auto lue = decimal_entier(c.pcx5);
        return "point " + std::to_string(c.point) + " : altitude " +
               (c.route.empty() ? std::string("illisible") : cite(c.route, citer)) +
               ", qu'un lecteur PCX5 lira " + (lue ? cite(c.pcx5, citer) : std::string("0")) +
               " m (colonne « " + cite(c.pcx5, citer) + " »)";
    }
    case constat::genre::etapes:
        // Only the texts "0" and "1" take the singular; any other announced text, "01" included,
        // takes the plural.
        return "la route annonce " + cite(c.route, citer) +
               (c.route == "0" || c.route == "1" ? " point" : " points") + ", en contient " +
               std::to_string(c.point);
    case constat::genre::etapes_illisible:
        return "la route annonce « " + cite(c.route, citer) +
               " » points, ce qui n'est pas un nombre ; elle en contient " +
               std::to_string(c.point);
    case constat::genre::inexact:
        // Inexact points leave the switch to take the general format below.
        break;
    }
    return "point " + std::to_string(c.point) + " : " + cite(c.route, citer) + " → " +
           cite(c.pcx5, citer);
}

std::string avertissement_pcx5(const rapport& r) {
    const bilan_verification& b = r.bilan;
    const std::string incomplet = b.complet() ? std::string() : annonce(b);
    if (b.sans_position()) {
        return joindre({"aucune ligne POSITION", incomplet});
    }
    // With no problem, only the missing-points text is returned, and it may be empty.
    if (b.exact()) {
        return incomplet;
    }
    // What a user of the file meets first: a reader that takes none of it.
    const std::string refus = b.nb_sans_altitude == 0
                                  ? std::string()
                                  : "un lecteur PCX5 refusera tout le fichier (" +
                                        nombre_de(b.nb_sans_altitude, "point") + " sans altitude)";
    return joindre({refus, incomplet, problemes(b) + " sur " + nombre_de(b.nb_points, "point")});
}

// Unlike the PCX5 warning, points a PCX5 reader misplaces are not mentioned: only missing points,
// points left out and altitudes dropped from the GPX.
std::string avertissement_gpx(const rapport& r) {
    const std::string incomplet = r.bilan.complet() ? std::string() : annonce(r.bilan);
    if (r.bilan.sans_position()) {
        return joindre({"aucune ligne POSITION", incomplet});
    }
    const std::string laisses = r.nb_laisses == 0
                                    ? std::string()
                                    : nombre_de(r.nb_laisses, "point") +
                                          (r.nb_laisses >= 2 ? " ignorés, " : " ignoré, ") +
                                          std::to_string(r.nb_ecrits) + " dans le fichier GPX";
    const std::string altitudes =
        r.nb_altitudes_laissees == 0
            ? std::string()
            : nombre_de(r.nb_altitudes_laissees, "altitude") +
                  (r.nb_altitudes_laissees >= 2 ? " laissées" : " laissée") +
                  " hors du fichier GPX (pas un nombre, ou étiquette ALTITUDE hors des colonnes 4 "
                  "à 11)";
    return joindre({incomplet, laisses, altitudes});
}

std::string nom_trace(std::string_view nom_fichier) {
    const std::size_t n = nom_fichier.size();
    // OR-ing with 0x20 folds ASCII capitals to lower case, so ".RDN" and ".Rdn" match too:
    // "Col.RDN" gives "Col".
    const bool rdn = n >= 4 && nom_fichier[n - 4] == '.' && (nom_fichier[n - 3] | 0x20) == 'r' &&
                     (nom_fichier[n - 2] | 0x20) == 'd' && (nom_fichier[n - 1] | 0x20) == 'n';
    // A name that is its extension alone keeps it, as a file name's stem does.
    return std::string(rdn && n > 4 ? nom_fichier.substr(0, n - 4) : nom_fichier);
}

std::string nom_sortie(std::string_view nom_fichier, std::string_view extension) {
    const std::size_t point = nom_fichier.rfind('.');
    // A dot at position 0 marks a hidden name, not an extension: ".profil" with ".gpx" gives
    // ".profil.gpx", while "a.b.rdn" gives "a.b.gpx".
    const bool sans_extension =
        point == std::string_view::npos || point == 0 || nom_fichier == "..";
    return std::string(sans_extension ? nom_fichier : nom_fichier.substr(0, point)) +
           std::string(extension);
}

std::string distance(double km) {
    // Negative, NaN and infinite distances give an empty text; !(km >= 0) also catches NaN.
    if (!(km >= 0) || !std::isfinite(km)) {
        return {};
    }
    if (km < 1) {
        // Below 1 km, whole metres are shown: 0.35 gives "350 m", and 0.9996 rounds to "1 000 m".
        return entier(static_cast<unsigned long long>(std::llround(km * 1000)), chiffres::groupes) +
               " m";
    }
    // Otherwise tenths are rounded once and then split: 5755.78 gives 57558, written "5 755,8 km".
    const auto dixiemes = static_cast<unsigned long long>(std::llround(km * 10));
    return entier(dixiemes / 10, chiffres::groupes) + ',' + std::to_string(dixiemes % 10) + " km";
}

} // namespace conversion::textes
