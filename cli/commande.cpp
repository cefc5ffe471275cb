#include "commande.hpp"

#include "conversion/convertir.hpp"
#include "conversion/erreur_es.hpp"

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
                                   "        rdn2pcx5-cli -d DOSSIER FICHIER_RDN...\n";

constexpr std::string_view aide =
    "Convertit la trace d'un fichier IGN Rando (.rdn) en fichier de trace PCX5 (.txt).\n"
    "\n"
    "  FICHIER_RDN FICHIER_TXT   convertit FICHIER_RDN dans FICHIER_TXT, tel quel\n"
    "                            (« - » : entrée standard, sortie standard)\n"
    "  -d DOSSIER FICHIER_RDN... convertit chaque fichier dans DOSSIER/NOM.txt\n"
    "  -h, --help                affiche cette aide\n"
    "  --version                 affiche la version\n"
    "\n"
    "Codes de sortie : 0 conversion terminée, 1 échec d'un fichier, 2 usage incorrect.\n";

class etat_flux final : public conversion::ligne_etat {
public:
    explicit etat_flux(std::ostream& flux, std::string prefixe = {})
        : flux_(flux), prefixe_(std::move(prefixe)) {}
    void afficher(std::string_view texte) override { flux_ << prefixe_ << texte << '\n'; }

private:
    std::ostream& flux_;
    std::string prefixe_;
};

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

// "-" stands for the standard streams; the status then moves out of the output's way.
int convertir_un(const std::string& route, const std::string& sortie, std::ostream& flux_sortie,
                 std::ostream& erreurs) {
    try {
        auto entree = route == "-" ? conversion::fichier_lecture::entree_standard()
                                   : conversion::fichier_lecture(chemin(route));
        const bool sur_la_sortie = sortie == "-";
        auto fichier = sur_la_sortie ? conversion::fichier_ecriture::sortie_standard(entree)
                                     : conversion::fichier_ecriture(chemin(sortie), entree);
        flux_sortie.flush();
        etat_flux etat(sur_la_sortie ? erreurs : flux_sortie);
        conversion::transcrire(entree, fichier, etat);
        return 0;
    } catch (const erreur_es& e) {
        erreurs << conversion::texte_affiche(e.what()) << '\n';
        return 1;
    }
}

int convertir_dans_dossier(const fs::path& dossier, const std::vector<std::string>& routes,
                           std::ostream& sortie, std::ostream& erreurs) {
    std::map<fs::path, std::string> sorties;
    for (const std::string& route : routes) {
        if (route == "-") {
            return erreur_usage(erreurs, "« - » ne se lit pas avec -d");
        }
        const fs::path cible = sortie_dans(dossier, route);
        const auto [place, nouveau] = sorties.emplace(cible, route);
        if (!nouveau) {
            return erreur_usage(erreurs, cite(place->second) + " et " + cite(route) +
                                             " donneraient le même fichier " + cite(texte(cible)));
        }
    }
    // An earlier output must not overwrite a route still to be read.
    for (const auto& [cible, route] : sorties) {
        for (const std::string& autre : routes) {
            std::error_code ignore;
            if (fs::equivalent(cible, chemin(autre), ignore)) {
                return erreur_usage(erreurs, cite(texte(cible)) +
                                                 " remplacerait le fichier à lire " + cite(autre));
            }
        }
    }

    int code = 0;
    for (const std::string& route : routes) {
        const fs::path cible = sortie_dans(dossier, route);
        try {
            conversion::selection choix{chemin(route), cible, 1, 1};
            etat_flux etat(sortie, route + " -> " + texte(cible) + " : ");
            conversion::convertir(choix, etat);
        } catch (const erreur_es& e) {
            erreurs << route << " : " << conversion::texte_affiche(e.what()) << '\n';
            code = 1;
        }
    }
    return code;
}

} // namespace

int executer(const std::vector<std::string>& arguments, std::ostream& sortie,
             std::ostream& erreurs) {
    std::optional<fs::path> dossier;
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
        } else if (a == "-d" && !dossier && i + 1 < arguments.size()) {
            dossier = chemin(arguments[++i]);
        } else if (a == "-d") {
            return erreur_usage(erreurs,
                                dossier ? "-d est donné deux fois" : "-d attend un dossier");
        } else {
            return erreur_usage(erreurs, "option inconnue : " + a);
        }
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
