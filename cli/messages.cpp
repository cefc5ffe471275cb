#include "messages.hpp"

#include "noms_affiches.hpp"
#include "noms_systeme.hpp"

namespace cli::messages {

namespace {

#ifdef _WIN32
#define RDN2PCX5_SORTIE_DOSSIER "DOSSIER\\NOM.txt"
#else
#define RDN2PCX5_SORTIE_DOSSIER "DOSSIER/NOM.txt"
#endif

// A file named in a message, "-" being a standard stream.
std::string designe(const std::string& nom, std::string_view flux_standard) {
    return nom == "-" ? std::string(flux_standard) : cite(nom);
}

constexpr std::string_view mots_route_elle_meme = "la sortie est le fichier de parcours lui-même";

// "1 point", "2 points", "0 ignoré": French counts take the singular below 2.
std::string nombre_de(std::size_t n, std::string_view singulier) {
    return std::to_string(n) + ' ' + std::string(singulier) + (n >= 2 ? "s" : "");
}

std::string problemes(const conversion::bilan_verification& b) {
    return nombre_de(b.nb_inexacts, "inexact") + ", " + nombre_de(b.nb_ignores, "ignoré");
}

} // namespace

const std::string_view usage = "usage : rdn2pcx5-cli FICHIER_RDN FICHIER_TXT\n"
                               "        rdn2pcx5-cli -d DOSSIER FICHIER_RDN...\n"
                               "        rdn2pcx5-cli --verifier FICHIER_RDN...\n";

// Lines of at most 79 characters: an 80-column console wraps none of them.
const std::string_view aide =
    "Convertit la trace d'un fichier IGN Rando (.rdn) en fichier de trace PCX5\n"
    "(.txt).\n"
    "\n"
    "  FICHIER_RDN FICHIER_TXT   convertit FICHIER_RDN dans FICHIER_TXT, tel quel\n"
    "                            (« - » : entrée standard, sortie standard)\n"
    "  -d DOSSIER FICHIER_RDN... convertit chaque fichier dans " RDN2PCX5_SORTIE_DOSSIER "\n"
    "  --verifier FICHIER_RDN... vérifie que le fichier PCX5 garderait chaque point\n"
    "                            exact, sans rien écrire (« - » : entrée standard)\n"
    "  -h, --help                affiche cette aide\n"
    "  --version                 affiche la version\n"
    "\n"
    "Le fichier PCX5 prend les coordonnées dans des colonnes fixes de chaque ligne\n"
    "POSITION : une latitude sous 10 degrés ou au sud, une longitude de deux\n"
    "chiffres, une septième décimale n'y tiennent pas, et une étiquette POSITION\n"
    "décalée fait ignorer son point. Une conversion le signale par une ligne\n"
    "« attention : » sur la sortie d'erreur ; --verifier donne chaque point en\n"
    "cause.\n"
    "\n"
    "Codes de sortie : 0 conversion terminée ou points tous exacts, 1 échec d'un\n"
    "fichier, 2 usage incorrect, 3 (--verifier) un point inexact ou ignoré, ou\n"
    "aucune ligne POSITION.\n";

std::string erreur_usage(std::string_view message) {
    return std::string(nom) + " : " + std::string(message);
}

std::string texte(const std::filesystem::path& p) {
#ifdef _WIN32
    const std::u8string u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
#else
    return p.string();
#endif
}

std::string cite(const std::string& nom) {
    return "« " + nom_cite(nom) + " »";
}

std::string texte_erreur(const conversion::erreur_es& e, std::string_view mots) {
    std::string texte = e.what();
    if (e.genre() == conversion::genre_echec::autre) {
        if (mots.empty()) {
            mots = precision_erreur(e.code());
        }
        if (!mots.empty()) {
            return texte + " (" + std::string(mots) + ").";
        }
    }
    return conversion::texte_affiche(texte);
}

std::string echec_conversion(const conversion::erreur_es& e, const std::string& route,
                             const std::string& sortie, bool route_elle_meme) {
    if (route_elle_meme) {
        return designe(sortie, "sortie standard") + " : " + texte_erreur(e, mots_route_elle_meme);
    }
    const std::string texte = texte_erreur(e);
    switch (e.fichier()) {
    case conversion::fichier_concerne::route:
        return designe(route, "entrée standard") + " : " + texte;
    case conversion::fichier_concerne::sortie:
        return designe(sortie, "sortie standard") + " : " + texte;
    case conversion::fichier_concerne::aucun:
        break;
    }
    return texte;
}

std::string conversion_lot(const std::string& route, const std::string& sortie,
                           std::string_view etat) {
    return nom_affiche(route) + " -> " + nom_affiche(sortie) + " : " + std::string(etat);
}

std::string echec_lot(const conversion::erreur_es& e, const std::string& route,
                      const std::string& sortie) {
    return nom_affiche(route) + " : " +
           (e.fichier() == conversion::fichier_concerne::sortie
                ? cite(sortie) + " : " + texte_erreur(e)
                : texte_erreur(e));
}

std::string sortie_est_une_route(const std::string& route, const std::string& sortie,
                                 const std::string& lue) {
    return nom_affiche(route) + " : " + cite(sortie) + " est le fichier à lire " + cite(lue) +
           ", non remplacé";
}

std::string sortie_deja_ecrite(const std::string& route, const std::string& sortie,
                               const std::string& premiere) {
    return nom_affiche(route) + " : " + cite(sortie) + " est déjà la sortie de " + cite(premiere) +
           ", non remplacée";
}

std::string meme_sortie(const std::string& une, const std::string& autre,
                        const std::string& sortie) {
    return cite(une) + " et " + cite(autre) + " donneraient le même fichier " + cite(sortie);
}

std::string remplacerait(const std::string& sortie, const std::string& route) {
    return cite(sortie) + " remplacerait le fichier à lire " + cite(route);
}

std::string avertissement(const conversion::bilan_verification& b, const std::string& route) {
    if (b.sans_position()) {
        return "attention : aucune ligne POSITION dans " +
               (route == "-" ? std::string("l'entrée standard") : nom_affiche(route));
    }
    if (!b.exact()) {
        return "attention : " + problemes(b) + " sur " + nombre_de(b.nb_points, "point") + " (" +
               std::string(nom) + " --verifier " + nom_affiche(route) + ")";
    }
    return {};
}

std::string ligne_constat(const conversion::constat& c) {
    if (c.quoi == conversion::constat::genre::ignore) {
        return "  ligne " + std::to_string(c.ligne) +
               " : point ignoré, étiquette POSITION hors des colonnes 4 à 11";
    }
    return "  point " + std::to_string(c.point) + " (ligne " + std::to_string(c.ligne) +
           ") : " + std::string(c.route) + " → " + std::string(c.pcx5);
}

std::string ligne_bilan(const conversion::bilan_verification& b, const std::string& route) {
    const std::string points = nom_affiche(route) + " : " + nombre_de(b.nb_points, "point") + ", ";
    if (b.sans_position()) {
        return points + "aucune ligne POSITION";
    }
    if (b.exact()) {
        return points + (b.nb_points == 1 ? "exact" : "tous exacts");
    }
    return points + problemes(b);
}

std::string echec_verification(const conversion::erreur_es& e, const std::string& route) {
    return nom_affiche(route) + " : " + texte_erreur(e);
}

std::string echec_sortie_standard(int code) {
    const conversion::erreur_es e(code, conversion::genre_echec::autre);
    return std::string(nom) + " : sortie standard : " + texte_erreur(e);
}

} // namespace cli::messages
