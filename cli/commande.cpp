#include "commande.hpp"

#include "noms_systeme.hpp"

#include "conversion/convertir.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/lire_rdn.hpp"
#include "conversion/verification.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#ifndef RDN2PCX5_VERSION
#define RDN2PCX5_VERSION "0"
#endif

namespace cli {

namespace {

namespace fs = std::filesystem;
using conversion::erreur_es;

constexpr std::string_view nom = "rdn2pcx5-cli";

constexpr std::string_view usage = "usage : rdn2pcx5-cli FICHIER_RDN FICHIER_TXT\n"
                                   "        rdn2pcx5-cli -d DOSSIER FICHIER_RDN...\n"
                                   "        rdn2pcx5-cli --verifier FICHIER_RDN...\n";

constexpr std::string_view aide =
    "Convertit la trace d'un fichier IGN Rando (.rdn) en fichier de trace PCX5 (.txt).\n"
    "\n"
    "  FICHIER_RDN FICHIER_TXT   convertit FICHIER_RDN dans FICHIER_TXT, tel quel\n"
    "                            (« - » : entrée standard, sortie standard)\n"
    "  -d DOSSIER FICHIER_RDN... convertit chaque fichier dans DOSSIER/NOM.txt\n"
    "  --verifier FICHIER_RDN... vérifie que le fichier PCX5 garderait chaque point\n"
    "                            exact, sans rien écrire (« - » : entrée standard)\n"
    "  -h, --help                affiche cette aide\n"
    "  --version                 affiche la version\n"
    "\n"
    "Le fichier PCX5 prend les coordonnées dans des colonnes fixes de chaque ligne\n"
    "POSITION : une latitude sous 10 degrés ou au sud, une longitude de deux chiffres,\n"
    "une septième décimale n'y tiennent pas, et une étiquette POSITION décalée fait\n"
    "ignorer son point. Une conversion le signale par une ligne « attention : » sur la\n"
    "sortie d'erreur ; --verifier donne chaque point en cause.\n"
    "\n"
    "Codes de sortie : 0 conversion terminée ou points tous exacts, 1 échec d'un\n"
    "fichier, 2 usage incorrect, 3 (--verifier) un point inexact ou ignoré.\n";

// Holds the run's status until the run has ended well: a script reading the
// output is never told that a failed run succeeded.
class etat_retenu final : public conversion::ligne_etat {
public:
    void afficher(std::string_view texte) override { texte_ = texte; }
    const std::string& texte() const noexcept { return texte_; }

private:
    std::string texte_;
};

// "1 point", "2 points", "0 ignoré": French counts take the singular below 2.
std::string nombre_de(std::size_t n, std::string_view singulier) {
    return std::to_string(n) + ' ' + std::string(singulier) + (n >= 2 ? "s" : "");
}

std::string problemes(const conversion::bilan_verification& b) {
    return nombre_de(b.nb_inexacts, "inexact") + ", " + nombre_de(b.nb_ignores, "ignoré");
}

void avertir(const conversion::bilan_verification& b, const std::string& route,
             std::ostream& erreurs) {
    if (!b.exact()) {
        erreurs << "attention : " << problemes(b) << " sur " << nombre_de(b.nb_points, "point")
                << " (" << nom << " --verifier " << route << ")\n";
    }
}

int erreur_usage(std::ostream& erreurs, std::string_view message = {}) {
    if (!message.empty()) {
        erreurs << nom << " : " << message << '\n';
    }
    erreurs << usage;
    return 2;
}

// Arguments and messages are UTF-8; Windows' narrow paths would take another code page.
fs::path chemin(const std::string& utf8) {
#ifdef _WIN32
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return fs::path(utf8);
#endif
}

std::string texte(const fs::path& p) {
#ifdef _WIN32
    const std::u8string u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
#else
    return p.string();
#endif
}

std::string cite(const std::string& nom) {
    return "« " + nom + " »";
}

fs::path sortie_dans(const fs::path& dossier, const std::string& route) {
    fs::path nom_sortie = chemin(route).stem();
    nom_sortie += ".txt";
    return dossier / nom_sortie;
}

// A route named "-" is the standard input.
conversion::fichier_lecture ouvrir_route(const std::string& route) {
    return route == "-" ? conversion::fichier_lecture::entree_standard()
                        : conversion::fichier_lecture(chemin(route));
}

// "-" stands for the standard streams; the status then moves out of the output's way.
int convertir_un(const std::string& route, const std::string& sortie, std::ostream& flux_sortie,
                 std::ostream& erreurs) {
    try {
        const bool sur_la_sortie = sortie == "-";
        etat_retenu etat;
        conversion::verification v;
        conversion::sans_manque_de_memoire([&] {
            auto entree = ouvrir_route(route);
            auto fichier = sur_la_sortie ? conversion::fichier_ecriture::sortie_standard(entree)
                                         : conversion::fichier_ecriture(chemin(sortie), entree);
            flux_sortie.flush();
            conversion::transcrire(entree, fichier, etat, &v);
        });
        (sur_la_sortie ? erreurs : flux_sortie) << etat.texte() << '\n';
        avertir(v.bilan(), route, erreurs);
        return 0;
    } catch (const erreur_es& e) {
        erreurs << conversion::texte_affiche(e.what()) << '\n';
        return 1;
    }
}

int convertir_dans_dossier(const fs::path& dossier, const std::vector<std::string>& routes,
                           std::ostream& sortie, std::ostream& erreurs) {
    // Outputs keyed as the system compares names, so that "Tour" and "tour" are
    // one output where case does not count.
    std::map<fs::path, std::string> par_cle;
    std::vector<std::pair<fs::path, std::string>> sorties;
    auto meme_sortie = [&erreurs](const std::string& une, const std::string& autre,
                                  const fs::path& cible) {
        return erreur_usage(erreurs, cite(une) + " et " + cite(autre) +
                                         " donneraient le même fichier " + cite(texte(cible)));
    };
    for (const std::string& route : routes) {
        if (route == "-") {
            return erreur_usage(erreurs, "« - » ne se lit pas avec -d");
        }
        const fs::path cible = sortie_dans(dossier, route);
        const auto [place, nouveau] = par_cle.emplace(cle_nom(cible), route);
        if (!nouveau) {
            return meme_sortie(place->second, route, cible);
        }
        sorties.emplace_back(cible, route);
    }
    for (std::size_t i = 0; i < sorties.size(); ++i) {
        const auto& [cible, route] = sorties[i];
        std::error_code ignore;
        // An earlier output must not overwrite a route still to be read.
        for (const std::string& autre : routes) {
            if (fs::equivalent(cible, chemin(autre), ignore)) {
                return erreur_usage(erreurs, cite(texte(cible)) +
                                                 " remplacerait le fichier à lire " + cite(autre));
            }
        }
        // Two names of one existing file (a link).
        for (std::size_t j = 0; j < i; ++j) {
            if (fs::equivalent(cible, sorties[j].first, ignore)) {
                return meme_sortie(sorties[j].second, route, cible);
            }
        }
    }

    int code = 0;
    std::vector<std::pair<fs::path, std::string>> ecrites;
    for (const auto& [cible, route] : sorties) {
        // A volume that ignores case shows only now that two names are one file.
        const auto deja = std::find_if(ecrites.begin(), ecrites.end(), [&](const auto& e) {
            std::error_code ignore;
            return fs::equivalent(cible, e.first, ignore);
        });
        if (deja != ecrites.end()) {
            erreurs << route << " : " << cite(texte(cible)) << " est déjà la sortie de "
                    << cite(deja->second) << ", non remplacée\n";
            code = 1;
            continue;
        }
        try {
            conversion::selection choix{chemin(route), cible, 1, 1};
            etat_retenu etat;
            conversion::verification v;
            conversion::convertir(choix, etat, &v);
            ecrites.emplace_back(cible, route);
            sortie << route << " -> " << texte(cible) << " : " << etat.texte() << '\n';
            avertir(v.bilan(), route, erreurs);
        } catch (const erreur_es& e) {
            erreurs << route << " : " << conversion::texte_affiche(e.what()) << '\n';
            code = 1;
        }
    }
    return code;
}

// Reads each route, writes nothing: 0 all exact, 3 a point in question, 1 a file unread.
int verifier(const std::vector<std::string>& routes, std::ostream& sortie, std::ostream& erreurs) {
    bool echec = false, inexact = false;
    for (const std::string& route : routes) {
        try {
            conversion::verification v(true);
            conversion::sans_manque_de_memoire([&] {
                auto entree = ouvrir_route(route);
                conversion::verifier_rdn(entree.flux(), v);
                entree.fermer();
            });
            const conversion::bilan_verification& b = v.bilan();
            sortie << route << " : " << nombre_de(b.nb_points, "point") << ", "
                   << (b.exact() ? (b.nb_points == 1 ? "exact" : "tous exacts") : problemes(b))
                   << '\n'
                   << v.details();
            inexact = inexact || !b.exact();
        } catch (const erreur_es& e) {
            erreurs << route << " : " << conversion::texte_affiche(e.what()) << '\n';
            echec = true;
        }
    }
    return echec ? 1 : inexact ? 3 : 0;
}

} // namespace

int executer(const std::vector<std::string>& arguments, std::ostream& sortie,
             std::ostream& erreurs) {
    std::optional<fs::path> dossier;
    bool verification = false;
    std::vector<std::string> fichiers;
    bool options_finies = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (options_finies || a == "-" || a.empty() || a[0] != '-') {
            fichiers.push_back(a);
        } else if (a == "--") {
            options_finies = true;
        } else if (a == "-h" || a == "--help") {
            sortie << usage << '\n' << aide;
            return 0;
        } else if (a == "--version") {
            sortie << nom << ' ' << RDN2PCX5_VERSION << '\n';
            return 0;
        } else if (a == "--verifier" && !verification) {
            verification = true;
        } else if (a == "--verifier") {
            return erreur_usage(erreurs, "--verifier est donné deux fois");
        } else if (a == "-d" && !dossier && i + 1 < arguments.size()) {
            dossier = chemin(arguments[++i]);
        } else if (a == "-d") {
            return erreur_usage(erreurs,
                                dossier ? "-d est donné deux fois" : "-d attend un dossier");
        } else {
            return erreur_usage(erreurs, "option inconnue : " + a);
        }
    }
    if (verification) {
        if (dossier) {
            return erreur_usage(erreurs, "--verifier ne va pas avec -d");
        }
        if (fichiers.empty()) {
            return erreur_usage(erreurs, "aucun fichier à vérifier");
        }
        return verifier(fichiers, sortie, erreurs);
    }
    if (dossier) {
        if (fichiers.empty()) {
            return erreur_usage(erreurs, "aucun fichier à convertir");
        }
        return convertir_dans_dossier(*dossier, fichiers, sortie, erreurs);
    }
    if (fichiers.size() != 2) {
        return erreur_usage(erreurs);
    }
    return convertir_un(fichiers[0], fichiers[1], sortie, erreurs);
}

} // namespace cli
