/*
 * Turns the command line into a commande, or an erreur_usage, and lire_liste then adds the names
 * read from a --liste file. lire_arguments walks the arguments once, gathering file names and
 * options and refusing any option given twice. It then checks which options fit together and picks
 * the mode: verifier with --verifier, lot with -d, and otherwise un, which needs exactly two
 * files. lire_liste must run after it, since it reads c.liste and c.liste_nul and words its
 * refusal of "-" by c.quoi.
 */
#include "arguments.hpp"

#include "messages.hpp"
#include "noms_systeme.hpp"

#include "conversion/erreur_es.hpp"
#include "conversion/fichier_texte.hpp"

namespace cli {

std::filesystem::path nom_fichier::chemin() const {
    return chemin_utf8(texte_);
}

std::string nom_fichier::nom() const {
    // For "-" the name is empty. Otherwise the path's last part is turned back into text through
    // messages::texte.
    return standard() ? std::string() : messages::texte(chemin().filename());
}

namespace {

// Each output format but the default one has its option ("--gpx").
const conversion::format_sortie* format_d_option(const std::string& a) {
    for (const conversion::format_sortie& f : conversion::formats()) {
        // Formats with an empty option are skipped, so no argument can select the default format.
        if (!f.option.empty() && f.option == a) {
            return &f;
        }
    }
    return nullptr;
}

} // namespace

std::variant<commande, erreur_usage> lire_arguments(std::vector<std::string> arguments) {
    commande c;
    bool verification = false, format_choisi = false, dossier = false, options_finies = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string& a = arguments[i];
        // "-" counts as a file even though it starts with '-'. After "--", every argument is a
        // file, so a route named "-x" can be given there.
        if (options_finies || nom_fichier::designe_flux(a) || !a.starts_with('-')) {
            c.fichiers.emplace_back(std::move(a));
        } else if (a == "--") {
            options_finies = true;
        } else if (a == "-h" || a == "--help") {
            // Help and version return at once and drop whatever was read so far. The arguments
            // after them are not checked.
            return commande{commande::mode::aide, {}, {}, c.format, {}, {}, false};
        } else if (a == "--version") {
            return commande{commande::mode::version, {}, {}, c.format, {}, {}, false};
        } else if (a == "--verifier") {
            if (verification) {
                return erreur_usage{"--verifier est donné deux fois"};
            }
            verification = true;
        } else if (const auto* f = format_d_option(a)) {
            if (format_choisi) {
                return erreur_usage{a + " est donné deux fois"};
            }
            format_choisi = true;
            c.format = f;
        } else if (a == "--tableau" && !c.tableau && i + 1 < arguments.size() &&
                   !arguments[i + 1].empty()) {
            c.tableau.emplace(arguments[++i]);
        } else if (a == "--tableau") {
            return erreur_usage{c.tableau ? "--tableau est donné deux fois"
                                          : "--tableau attend un fichier"};
        } else if (a == "--liste" && !c.liste && i + 1 < arguments.size() &&
                   !arguments[i + 1].empty()) {
            c.liste.emplace(arguments[++i]);
        } else if (a == "--liste") {
            return erreur_usage{c.liste ? "--liste est donné deux fois"
                                        : "--liste attend un fichier"};
        } else if (a == "-0") {
            // Accepted alone here; after the loop it is refused unless --liste was also given.
            c.liste_nul = true;
        } else if (a == "-d" && !dossier && i + 1 < arguments.size() && !arguments[i + 1].empty()) {
            dossier = true;
            c.dossier = chemin_utf8(arguments[++i]);
        } else if (a == "-d") {
            return erreur_usage{dossier ? "-d est donné deux fois" : "-d attend un dossier"};
        } else {
            return erreur_usage{messages::option_inconnue(a)};
        }
    }
    if (c.liste_nul && !c.liste) {
        return erreur_usage{"-0 va avec --liste"};
    }
    if (verification) {
        if (dossier) {
            return erreur_usage{"--verifier ne va pas avec -d"};
        }
        if (format_choisi) {
            // When format_choisi is set, c.format points to a format found by its option, so that
            // option is not empty.
            return erreur_usage{"--verifier ne va pas avec " + std::string(c.format->option)};
        }
        // With --liste the routes may come from the list, so no file is needed here; lire_liste
        // refuses an empty result.
        if (c.fichiers.empty() && !c.liste) {
            return erreur_usage{"aucun fichier à vérifier"};
        }
        c.quoi = commande::mode::verifier;
        return c;
    }
    if (dossier) {
        if (c.fichiers.empty() && !c.liste) {
            return erreur_usage{"aucun fichier à convertir"};
        }
        for (const nom_fichier& f : c.fichiers) {
            if (f.standard()) {
                return erreur_usage{"« - » ne se lit pas avec -d"};
            }
        }
        c.quoi = commande::mode::lot;
        return c;
    }
    if (c.tableau) {
        return erreur_usage{"--tableau va avec -d ou --verifier"};
    }
    if (c.liste) {
        return erreur_usage{"--liste va avec -d ou --verifier"};
    }
    // An empty message prints the usage alone.
    if (c.fichiers.size() != 2) {
        return erreur_usage{};
    }
    c.quoi = commande::mode::un;
    return c;
}

std::optional<std::string> lire_liste(commande& c) {
    if (!c.liste) {
        return std::nullopt;
    }
    try {
        conversion::sans_manque_de_memoire([&] {
            auto liste = c.liste->standard() ? conversion::fichier_lecture::entree_standard()
                                             : conversion::fichier_lecture(c.liste->chemin());
            const char fin = c.liste_nul ? '\0' : '\n';
            // The list is read in 64 KiB blocks, and nom carries over from one block to the next,
            // so a name can span two blocks.
            std::string nom, morceau(std::size_t{1} << 16, '\0');
            const auto garder = [&] {
                // A list written on Windows ends its lines with CR LF.
                if (!c.liste_nul && nom.ends_with('\r')) {
                    nom.pop_back();
                }
                // Empty lines are skipped, e.g. "a\n\nb\n" adds two names.
                if (!nom.empty()) {
                    c.fichiers.emplace_back(std::move(nom));
                }
                nom.clear();
            };
            for (;;) {
                const std::streamsize n = liste.flux().sgetn(
                    morceau.data(), static_cast<std::streamsize>(morceau.size()));
                if (n <= 0) {
                    break;
                }
                for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
                    if (morceau[i] == fin) {
                        garder();
                    } else {
                        nom += morceau[i];
                    }
                }
            }
            // A last name with no ending NUL or newline is still kept.
            garder();
            liste.fermer();
        });
    } catch (const conversion::erreur_es& e) {
        return messages::echec_liste(e, *c.liste);
    }
    // This checks the command line's names too, so "-" given with --verifier is refused here only
    // when --liste is also given.
    for (const nom_fichier& f : c.fichiers) {
        if (f.standard()) {
            return messages::erreur_usage(c.quoi == commande::mode::lot
                                              ? "« - » ne se lit pas avec -d"
                                              : "« - » ne se lit pas avec --liste");
        }
    }
    if (c.fichiers.empty()) {
        return messages::erreur_usage("aucune route dans la liste");
    }
    return std::nullopt;
}

} // namespace cli
