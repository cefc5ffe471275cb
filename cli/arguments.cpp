#include "arguments.hpp"

#include "messages.hpp"
#include "noms_systeme.hpp"

namespace cli {

nom_fichier::nom_fichier(std::string argument)
    : texte_(std::move(argument)), standard_(designe_flux(texte_)) {}

std::filesystem::path nom_fichier::chemin() const {
    return chemin_utf8(texte_);
}

std::string nom_fichier::nom() const {
    return standard_ ? std::string() : messages::texte(chemin().filename());
}

namespace {

// Each output format but the default one has its option ("--gpx").
const conversion::format_sortie* format_d_option(const std::string& a) {
    for (const conversion::format_sortie& f : conversion::formats()) {
        if (!f.option.empty() && f.option == a) {
            return &f;
        }
    }
    return nullptr;
}

} // namespace

std::variant<commande, erreur_usage> lire_arguments(const std::vector<std::string>& arguments) {
    commande c;
    bool verification = false, format_choisi = false, dossier = false, options_finies = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (options_finies || nom_fichier::designe_flux(a) || !a.starts_with('-')) {
            c.fichiers.emplace_back(a);
        } else if (a == "--") {
            options_finies = true;
        } else if (a == "-h" || a == "--help") {
            return commande{commande::mode::aide, {}, {}, c.format, {}};
        } else if (a == "--version") {
            return commande{commande::mode::version, {}, {}, c.format, {}};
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
        } else if (a == "-d" && !dossier && i + 1 < arguments.size() && !arguments[i + 1].empty()) {
            dossier = true;
            c.dossier = chemin_utf8(arguments[++i]);
        } else if (a == "-d") {
            return erreur_usage{dossier ? "-d est donné deux fois" : "-d attend un dossier"};
        } else {
            return erreur_usage{messages::option_inconnue(a)};
        }
    }
    if (verification) {
        if (dossier) {
            return erreur_usage{"--verifier ne va pas avec -d"};
        }
        if (format_choisi) {
            return erreur_usage{"--verifier ne va pas avec " + std::string(c.format->option)};
        }
        if (c.fichiers.empty()) {
            return erreur_usage{"aucun fichier à vérifier"};
        }
        c.quoi = commande::mode::verifier;
        return c;
    }
    if (dossier) {
        if (c.fichiers.empty()) {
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
    if (c.fichiers.size() != 2) {
        return erreur_usage{};
    }
    c.quoi = commande::mode::un;
    return c;
}

} // namespace cli
