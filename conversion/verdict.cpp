/*
 * Classes a route's check into a verdict and gives each verdict its words from one table indexed
 * by the enum's value, so the table's rows must follow the enum's order. resume counts a batch's
 * routes: the converted classes come first, then the others after " ; ".
 */
#include "verdict.hpp"

#include "textes.hpp"

#include <cmath>

namespace conversion {

namespace {

struct mots_verdict {
    std::string_view identifiant, cellule, singulier, pluriel, filtre;
};

// In the order of the enum. `singulier` and `pluriel` count routes in a summary.
constexpr std::array<mots_verdict, verdicts.size()> table{{
    {"exacte", "exacte", "exacte", "exactes", "Exactes"},
    {"proche", "exacte à quelques mètres près", "exacte à quelques mètres près",
     "exactes à quelques mètres près", "Exactes à quelques mètres près"},
    {"en-cause", "points en cause", "avec des points en cause", "avec des points en cause",
     "Avec des points en cause"},
    {"coupee", "peut-être coupée", "peut-être coupée", "peut-être coupées", "Peut-être coupées"},
    {"sans-point", "aucun point", "sans aucun point", "sans aucun point", "Sans aucun point"},
    {"illisible", "illisible", "illisible", "illisibles", "Illisibles"},
    {"non-convertie", "non convertie", "non convertie", "non converties", "Non converties"},
}};

const mots_verdict& de(verdict v) noexcept {
    return table[static_cast<std::size_t>(v)];
}

// Plural from 2 on, as in the texts' counts.
std::string compte(std::size_t n, verdict v) {
    return textes::entier(n, textes::chiffres::groupes) + ' ' +
           std::string(n >= 2 ? de(v).pluriel : de(v).singulier);
}

} // namespace

bool points_en_cause(const bilan_verification& b) noexcept {
    // An offset counts as negligible only when it is finite and under 0.01 km (10 m); with no
    // inexact point, it is negligible whatever ecart_max_km holds.
    const bool negligeable = b.nb_inexacts == 0 || (std::isfinite(b.ecart_max_km) &&
                                                    b.ecart_max_km < ecart_negligeable_km);
    return !negligeable || b.nb_ignores != 0 || b.nb_sans_altitude != 0 ||
           b.nb_altitudes_fausses != 0 || b.nb_altitudes_ignorees != 0;
}

verdict verdict_de(const bilan_verification& b) noexcept {
    // The order decides: a route with points in question is en_cause even when it is also cut
    // short, and a cut route is coupee even when it has no point.
    if (points_en_cause(b)) {
        return verdict::en_cause;
    }
    if (!b.complet()) {
        return verdict::coupee;
    }
    if (b.sans_position()) {
        return verdict::sans_point;
    }
    // proche is left for routes whose inexact points all lie within 10 m.
    return b.exact() ? verdict::exacte : verdict::proche;
}

std::string_view identifiant(verdict v) noexcept {
    return de(v).identifiant;
}

std::string_view mots(verdict v) noexcept {
    return de(v).cellule;
}

std::string_view filtre(verdict v) noexcept {
    return de(v).filtre;
}

std::string resume(const comptes_verdicts& comptes) {
    const auto n = [&comptes](verdict v) { return comptes[static_cast<std::size_t>(v)]; };
    const std::size_t converties =
        n(verdict::exacte) + n(verdict::proche) + n(verdict::en_cause) + n(verdict::coupee);
    std::string texte = converties == 0
                            ? std::string("aucune route convertie")
                            : textes::entier(converties, textes::chiffres::groupes) +
                                  (converties >= 2 ? " routes converties" : " route convertie");
    // When every converted route is exact, the list is replaced by one word.
    if (converties != 0 && n(verdict::exacte) == converties) {
        texte += converties >= 2 ? ", toutes exactes" : ", exacte";
    } else if (converties != 0) {
        std::string detail;
        for (const verdict v :
             {verdict::exacte, verdict::proche, verdict::en_cause, verdict::coupee}) {
            if (n(v) != 0) {
                detail.append(detail.empty() ? "" : ", ").append(compte(n(v), v));
            }
        }
        texte += " : " + detail;
    }
    std::string autres;
    // sans_point, illisible and non_convertie are outside the converted count and follow it.
    for (const verdict v : {verdict::sans_point, verdict::illisible, verdict::non_convertie}) {
        if (n(v) != 0) {
            autres.append(autres.empty() ? "" : ", ").append(compte(n(v), v));
        }
    }
    if (!autres.empty()) {
        texte += " ; " + autres;
    }
    // Only the "a" of "aucune" is capitalised, and a text starting with a digit stays as it is: a
    // batch of 1 unreadable route gives "Aucune route convertie ; 1 illisible".
    texte.front() = static_cast<char>(texte.front() == 'a' ? 'A' : texte.front());
    return texte;
}

} // namespace conversion
