#include "textes_page.hpp"

#include "conversion/textes.hpp"

namespace web::textes_page {

namespace {

using conversion::textes::chiffres;

std::string compte(std::size_t n) {
    return conversion::textes::entier(n, chiffres::groupes);
}

} // namespace

std::vector<std::pair<std::string_view, std::string_view>> fixes() {
    return {
        {"illisible", "Fichier illisible : le navigateur n'a pu le lire."},
        {"sans_travailleur", "La conversion n'a pas pu démarrer dans ce navigateur."},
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
        {"compression", "Compression de l'archive : {pourcent} %"},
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

std::string fichiers_ignores(std::size_t n) {
    return compte(n) + (n >= 2 ? " fichiers ignorés" : " fichier ignoré") +
           " : pas des routes IGN Rando.";
}

std::string routes_sur(std::size_t vues, std::size_t total) {
    return compte(vues) + (vues >= 2 ? " routes sur " : " route sur ") + compte(total);
}

std::string archive_prete(std::size_t routes, std::string_view nom) {
    return "Archive de " + compte(routes) + (routes >= 2 ? " routes" : " route") +
           " prête : " + std::string(nom);
}

std::string laisses_hors_archive(const std::vector<std::pair<std::string, std::string>>& fichiers) {
    std::string t = "\xef\xbb\xbf";
    t += fichiers.size() >= 2
             ? "Ces fichiers ne sont pas dans l'archive : leurs cartes disent de ne "
               "pas les utiliser.\r\n"
             : "Ce fichier n'est pas dans l'archive : sa carte dit de ne pas "
               "l'utiliser.\r\n";
    for (const auto& [entree, raison] : fichiers) {
        t += "\r\n" + entree + "\r\n  " + raison + "\r\n";
    }
    return t;
}

} // namespace web::textes_page
