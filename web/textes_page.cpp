/*
 * Builds the page's French texts. fixes returns the fixed ones as name and text pairs. The other
 * functions compose the texts that hold a count, picking singular or plural from that count and
 * writing every number through compte. laisses_hors_archive puts two lists of left-out files into
 * one CR LF block, one group at a time.
 */
#include "textes_page.hpp"

#include "conversion/textes.hpp"

namespace web::textes_page {

namespace {

using conversion::textes::chiffres;

// Formats n with conversion::textes::entier and the groupes option, the one number format every
// composed text shares.
std::string compte(std::size_t n) {
    return conversion::textes::entier(n, chiffres::groupes);
}

} // namespace

// The texts are string literals, so the returned string_views stay valid for the whole run.
std::vector<std::pair<std::string_view, std::string_view>> fixes() {
    return {
        {"illisible", "Fichier illisible : le navigateur n'a pu le lire."},
        {"sans_travailleur", "La conversion n'a pas pu démarrer dans ce navigateur."},
        {"sans_compresseur", "L'archive n'a pas pu être faite dans ce navigateur."},
        {"element_illisible",
         "Illisible : le navigateur n'a pu lire cet élément du dossier. Les autres sont "
         "convertis."},
        {"aucune_route_lisible", "Aucune route lisible dans ce dossier."},
        {"aucune_route", "Aucune route IGN Rando dans ce dossier."},
        {"en_attente", "Conversion en attente…"},
        {"en_cours", "Conversion en cours…"},
        {"conversion_de", "Conversion de {nom}…"},
        {"lecture_de", "Lecture de {nom}"},
        {"effaces", "Résultats effacés."},
        {"preparation_archive", "Préparation de l'archive : route {k} sur {n}…"},
        {"titre_tableau", "Tableau des routes"},
        {"afficher", "Afficher : "},
        {"tableau_csv", "Tableau (CSV)"},
        {"toutes_les_routes", "Toutes les routes"},
        {"points_en_cause", "Points en cause"},
        {"situation", "Situation : {lieux}"},
        {"hors_de_france", "hors de France, {coordonnees}"},
        {"nord", "N"},
        {"sud", "S"},
        {"est", "E"},
        {"ouest", "O"},
        {"depart", "Départ"},
        {"arrivee", "Arrivée"},
        {"calcul", "Comment ces chiffres sont calculés"},
    };
}

// The plural starts at 2, so 0 and 1 both take the singular form.
std::string fichiers_ignores(std::size_t n) {
    return compte(n) + (n >= 2 ? " fichiers ignorés" : " fichier ignoré") +
           " : pas des routes IGN Rando.";
}

// Only vues picks the plural and total is only appended, so 1 of 6 gives "1 route sur 6".
std::string routes_sur(std::size_t vues, std::size_t total) {
    return compte(vues) + (vues >= 2 ? " routes sur " : " route sur ") + compte(total);
}

std::string archive_prete(std::size_t routes, std::string_view nom, std::size_t non_relues,
                          std::string_view lisez_moi) {
    std::string t = "Archive de " + compte(routes) + (routes >= 2 ? " routes" : " route") +
                    " prête : " + std::string(nom);
    // The clause is added only when some routes could not be read again; its verb and "laquelle"
    // or "lesquelles" follow non_relues, so 1 gives "route n'a pu être relue" and "dit laquelle".
    if (non_relues > 0) {
        t += " ; " + compte(non_relues) +
             (non_relues >= 2 ? " routes n'ont pu être relues : " : " route n'a pu être relue : ") +
             std::string(lisez_moi) + (non_relues >= 2 ? " dit lesquelles" : " dit laquelle");
    }
    return t;
}

namespace {

void ajouter_groupe(std::string& t, const fichiers_laisses& fichiers, std::string_view un,
                    std::string_view plusieurs) {
    // An empty group adds nothing, not even its heading.
    if (fichiers.empty()) {
        return;
    }
    // A CR LF before the second group's heading leaves a blank line between the groups, never one
    // at the start.
    if (!t.empty()) {
        t += "\r\n";
    }
    t += fichiers.size() >= 2 ? plusieurs : un;
    t += "\r\n";
    // Each entry follows a blank line, with its name on one line and its reason on the next,
    // indented by two spaces.
    for (const auto& [entree, raison] : fichiers) {
        t += "\r\n" + entree + "\r\n  " + raison + "\r\n";
    }
}

} // namespace

std::string laisses_hors_archive(const fichiers_laisses& deconseilles,
                                 const fichiers_laisses& non_relus) {
    // With both lists empty, the result is the empty string.
    std::string t;
    ajouter_groupe(t, deconseilles,
                   "Ce fichier n'est pas dans l'archive : sa carte dit de ne pas l'utiliser.",
                   "Ces fichiers ne sont pas dans l'archive : leurs cartes disent de ne pas les "
                   "utiliser.");
    ajouter_groupe(t, non_relus,
                   "Ce fichier n'est pas dans l'archive : sa route n'a pu être relue pour le "
                   "faire.",
                   "Ces fichiers ne sont pas dans l'archive : leurs routes n'ont pu être relues "
                   "pour les faire.");
    return t;
}

} // namespace web::textes_page
