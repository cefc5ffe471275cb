#include "commande.hpp"

#include "noms_affiches.hpp"
#include "noms_systeme.hpp"

#include "conversion/convertir.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/fichier_texte.hpp"
#include "conversion/lire_rdn.hpp"
#include "conversion/verification.hpp"

#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>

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

#ifdef _WIN32
#define RDN2PCX5_SORTIE_DOSSIER "DOSSIER\\NOM.txt"
#else
#define RDN2PCX5_SORTIE_DOSSIER "DOSSIER/NOM.txt"
#endif

// Lines of at most 79 characters: an 80-column console wraps none of them.
constexpr std::string_view aide =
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

// Holds the run's status until the run has ended well: a script reading the
// output is never told that a failed run succeeded.
class etat_retenu final : public conversion::ligne_etat {
public:
    void afficher(std::string_view texte) override { texte_ = texte; }
    const std::string& texte() const noexcept { return texte_; }

private:
    std::string texte_;
};

void avertir(const conversion::bilan_verification& b, const std::string& route,
             std::ostream& erreurs) {
    if (b.sans_position()) {
        erreurs << "attention : aucune ligne POSITION dans "
                << (route == "-" ? std::string("l'entrée standard") : nom_affiche(route)) << '\n';
    } else if (!b.exact()) {
        erreurs << "attention : " << conversion::avertissement(b) << " (" << nom << " --verifier "
                << nom_affiche(route) << ")\n";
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
    return "« " + nom_cite(nom) + " »";
}

// A file named in a message, "-" being a standard stream.
std::string designe(const std::string& nom, std::string_view flux_standard) {
    return nom == "-" ? std::string(flux_standard) : cite(nom);
}

constexpr std::string_view route_elle_meme = "la sortie est le fichier de parcours lui-même";

// "Erreur E/S 30" and a few words on the common numbers; the named kinds as they are.
std::string texte_erreur(const erreur_es& e, std::string_view mots = {}) {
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

// A refusal that comes of the output being the route. Windows gives one number for
// that and for another program's hold on either file.
bool sortie_est_la_route(const erreur_es& e, const std::string& route, const std::string& sortie) {
    if (e.code() != code_meme_fichier() || e.fichier() == conversion::fichier_concerne::aucun ||
        route == "-") {
        return false;
    }
    // The standard output is refused with that number for nothing else.
    if (sortie == "-" && e.fichier() == conversion::fichier_concerne::sortie) {
        return true;
    }
    const auto r = conversion::identite(chemin(route));
    const auto s =
        sortie == "-" ? identite_sortie_standard() : conversion::identite(chemin(sortie));
    return r && s && *r == *s;
}

// "« o.txt » : Nom de fichier incorrect.": the file concerned named as given.
std::string message_echec(const erreur_es& e, const std::string& route, const std::string& sortie) {
    if (sortie_est_la_route(e, route, sortie)) {
        return designe(sortie, "sortie standard") + " : " + texte_erreur(e, route_elle_meme);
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
        erreurs << message_echec(e, route, sortie) << '\n';
        return 1;
    }
}

using identites =
    std::unordered_map<conversion::identite_fichier, std::string, conversion::hachage_identite>;

struct hachage_chemin {
    std::size_t operator()(const fs::path& p) const noexcept { return fs::hash_value(p); }
};

// Each file is identified once and looked up in hash tables: a batch of thousands
// takes time in proportion to its size.
int convertir_dans_dossier(const fs::path& dossier, const std::vector<std::string>& routes,
                           std::ostream& sortie, std::ostream& erreurs) {
    auto meme_sortie = [&erreurs](const std::string& une, const std::string& autre,
                                  const fs::path& cible) {
        return erreur_usage(erreurs, cite(une) + " et " + cite(autre) +
                                         " donneraient le même fichier " + cite(texte(cible)));
    };
    auto remplacerait = [&erreurs](const fs::path& cible, const std::string& route) {
        return erreur_usage(erreurs,
                            cite(texte(cible)) + " remplacerait le fichier à lire " + cite(route));
    };

    identites par_route;
    for (const std::string& route : routes) {
        if (route == "-") {
            return erreur_usage(erreurs, "« - » ne se lit pas avec -d");
        }
        if (const auto i = conversion::identite(chemin(route))) {
            par_route.emplace(*i, route);
        }
    }
    // Outputs keyed as the system compares names, so that "Tour" and "tour" are
    // one output where case does not count; then by identity, for two names of one
    // existing file (a link) and for an output that is a route still to be read.
    std::unordered_map<fs::path, std::string, hachage_chemin> par_nom;
    identites par_sortie;
    std::vector<std::pair<fs::path, std::string>> sorties;
    sorties.reserve(routes.size());
    for (const std::string& route : routes) {
        const fs::path cible = sortie_dans(dossier, route);
        const auto [place, nouveau] = par_nom.emplace(cle_nom(cible), route);
        if (!nouveau) {
            return meme_sortie(place->second, route, cible);
        }
        if (const auto i = conversion::identite(cible)) {
            if (const auto r = par_route.find(*i); r != par_route.end()) {
                return remplacerait(cible, r->second);
            }
            if (const auto [autre, seule] = par_sortie.emplace(*i, route); !seule) {
                return meme_sortie(autre->second, route, cible);
            }
        }
        sorties.emplace_back(cible, route);
    }

    int code = 0;
    identites ecrites;
    for (const auto& [cible, route] : sorties) {
        const std::string nom_cible = texte(cible);
        auto refuser = [&, &route = route](const std::string& pourquoi) {
            erreurs << nom_affiche(route) << " : " << cite(nom_cible) << ' ' << pourquoi << '\n';
            code = 1;
        };
        try {
            etat_retenu etat;
            conversion::verification v;
            bool refusee = false;
            conversion::sans_manque_de_memoire([&, &route = route, &cible = cible] {
                conversion::fichier_lecture entree(chemin(route));
                conversion::fichier_ecriture fichier(cible, entree);
                // The output as opened, whatever its name reached meanwhile: a route
                // still to be read, or an output already written (a link, a volume
                // that ignores case) is left whole.
                const auto i = conversion::identite(fichier.poignee());
                if (i) {
                    if (const auto r = par_route.find(*i); r != par_route.end()) {
                        refuser("est le fichier à lire " + cite(r->second) + ", non remplacé");
                        refusee = true;
                        return;
                    }
                    if (const auto e = ecrites.find(*i); e != ecrites.end()) {
                        refuser("est déjà la sortie de " + cite(e->second) + ", non remplacée");
                        refusee = true;
                        return;
                    }
                }
                conversion::transcrire(entree, fichier, etat, &v);
                if (i) {
                    ecrites.emplace(*i, route);
                }
            });
            if (refusee) {
                continue;
            }
            sortie << nom_affiche(route) << " -> " << nom_affiche(nom_cible) << " : "
                   << etat.texte() << '\n';
            avertir(v.bilan(), route, erreurs);
        } catch (const erreur_es& e) {
            erreurs << nom_affiche(route) << " : "
                    << (e.fichier() == conversion::fichier_concerne::sortie
                            ? cite(nom_cible) + " : " + texte_erreur(e)
                            : texte_erreur(e))
                    << '\n';
            code = 1;
        }
    }
    return code;
}

// Reads each route, writes nothing: 0 all exact, 3 a point in question or none at
// all, 1 a file unread. Each point in question is printed as it is found, then the
// route's count.
int verifier(const std::vector<std::string>& routes, std::ostream& sortie, std::ostream& erreurs) {
    bool echec = false, inexact = false;
    for (const std::string& route : routes) {
        try {
            conversion::verification v(&sortie);
            conversion::sans_manque_de_memoire([&] {
                auto entree = ouvrir_route(route);
                conversion::verifier_rdn(entree.flux(), v);
                entree.fermer();
            });
            const conversion::bilan_verification& b = v.bilan();
            sortie << nom_affiche(route) << " : " << conversion::ligne_bilan(b) << '\n';
            inexact = inexact || !b.exact() || b.sans_position();
        } catch (const erreur_es& e) {
            erreurs << nom_affiche(route) << " : " << texte_erreur(e) << '\n';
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
        } else if (a == "-d" && !dossier && i + 1 < arguments.size() && !arguments[i + 1].empty()) {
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

std::string echec_sortie_standard(int code) {
    const erreur_es e(code, conversion::genre_echec::autre);
    return std::string(nom) + " : sortie standard : " + texte_erreur(e);
}

} // namespace cli
