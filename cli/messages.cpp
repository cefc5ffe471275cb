/*
 * Builds every text the command line shows as UTF-8 strings for its callers to write: usage, help,
 * and the error, warning and report lines. Most errors go through message, which puts the
 * program's name, the file concerned and the text in that order. Files are named through la_route
 * and la_sortie, which stand for the standard streams when the name is standard, and through cite,
 * which quotes an escaped name. The help's option lines are laid out by ligne_option, wrapped at
 * 79 columns with a second column at 28.
 */
#include "messages.hpp"

#include "noms_affiches.hpp"
#include "noms_systeme.hpp"

#include "conversion/formats.hpp"
#include "conversion/textes.hpp"

#include <algorithm>
#include <vector>

namespace cli::messages {

namespace {

#ifdef _WIN32
// The platform's path separator, so the help shows outputs as that system writes them.
#define RDN2PCX5_DOSSIER_NOM "DOSSIER\\NOM"
#else
#define RDN2PCX5_DOSSIER_NOM "DOSSIER/NOM"
#endif

constexpr std::string_view entree_standard = "entrée standard";
constexpr std::string_view sortie_standard = "sortie standard";

// "rdn2pcx5-cli : QUI : TEXTE".
std::string message(std::string_view qui, std::string_view texte) {
    return std::string(nom) + " : " + std::string(qui) + " : " + std::string(texte);
}

// The route, cited, or the standard input.
std::string la_route(const nom_fichier& route) {
    // A standard name stands for the stream, named in words and never quoted.
    return route.standard() ? std::string(entree_standard) : cite(route.texte());
}

// The output, cited, or the standard output.
std::string la_sortie(const nom_fichier& sortie) {
    return sortie.standard() ? std::string(sortie_standard) : cite(sortie.texte());
}

// Built from its words rather than written whole: a literal of 18 bytes is copied
// as 16 and an immediate, which leaves "standar" alone in the binary.
std::string entree_entre_parentheses() {
    std::string t = "(";
    t.append(entree_standard).append(")");
    return t;
}

// A file name at the start of the route check's lines: escaped, never quoted, so
// that an editor takes it whole.
std::string nom_de_ligne(const nom_fichier& route) {
    return route.standard() ? entree_entre_parentheses() : nom_cite(route.texte());
}

// The route's own bytes never reach the terminal raw.
std::string octets_cites(std::string_view octets) {
    return nom_cite(octets);
}

// The command that shows a route's points in question, as it can be pasted: a name
// that begins with "-" would be taken for an option.
std::string commande_verifier(const std::string& route) {
    // For example, a route "-a.rdn" is given as "./-a.rdn" after --verifier.
    return std::string(nom) + " --verifier " +
           nom_affiche(route.starts_with('-') ? "./" + route : route);
}

// The formats' options, as the usage gives them: "[--gpx]".
std::string options_formats() {
    std::string options;
    // Formats without an option are left out. One option, "--gpx", gives "[--gpx] "; two are
    // joined by "|"; none gives an empty string, so the usage gets no stray brackets or space.
    for (const conversion::format_sortie& f : conversion::formats()) {
        if (!f.option.empty()) {
            options.append(options.empty() ? "" : "|").append(f.option);
        }
    }
    return options.empty() ? std::string() : "[" + options + "] ";
}

// How many characters a console shows of a UTF-8 text.
std::size_t largeur(std::string_view t) {
    std::size_t n = 0;
    for (const char c : t) {
        // Counts every byte that is not a UTF-8 continuation byte, which is one per code point:
        // "é", two bytes, counts 1. Wide or combining characters are not told apart.
        n += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
    }
    return n;
}

// An option and what it does, the text wrapped into the help's second column; a
// colon or a semicolon, which French spaces off, never begins a line.
std::string ligne_option(std::string_view option, std::string_view texte) {
    // colonne is where option texts start, and fin is the last column a line may reach.
    constexpr std::size_t colonne = 28, fin = 79;
    std::vector<std::string> mots;
    for (std::size_t i = 0; i < texte.size();) {
        // find gives npos when no space is left; clamping to the size makes the last word run to
        // the end.
        const std::size_t j = std::min(texte.find(' ', i), texte.size());
        const std::string_view mot = texte.substr(i, j - i);
        // A lone ":" or ";" joins the word before it, with its space, so wrapping can never leave
        // it at the start of a line.
        if (!mots.empty() && (mot == ":" || mot == ";")) {
            mots.back() += ' ' + std::string(mot);
        } else {
            mots.emplace_back(mot);
        }
        i = j + 1;
    }
    std::string lignes, ligne = "  " + std::string(option);
    // Pads the option out to column 28; an option as wide or wider gets a single space. For
    // example, "  -0" is 4 wide and gets 24 spaces.
    ligne += std::string(colonne > largeur(ligne) ? colonne - largeur(ligne) : 1, ' ');
    bool premier = true; // the line's first word
    for (const std::string& mot : mots) {
        // The first word of a line is put even when it is too long for it, so no line is left
        // empty and every word is placed.
        if (!premier && largeur(ligne) + 1 + largeur(mot) > fin) {
            lignes += ligne + '\n';
            ligne = std::string(colonne, ' ');
            premier = true;
        }
        ligne.append(premier ? "" : " ").append(mot);
        premier = false;
    }
    return lignes + ligne + '\n';
}

} // namespace

std::string usage() {
    // The format options appear only on the two converting forms.
    const std::string options = options_formats();
    return "usage : rdn2pcx5-cli " + options + "FICHIER_RDN FICHIER_TXT\n" +
           "        rdn2pcx5-cli " + options + "[--tableau FICHIER] -d DOSSIER FICHIER_RDN...\n" +
           "        rdn2pcx5-cli --verifier [--tableau FICHIER] FICHIER_RDN...\n";
}

// Lines of at most 79 characters: an 80-column console wraps none of them.
std::string aide() {
    std::string formats;
    for (const conversion::format_sortie& f : conversion::formats()) {
        // Each format with an option gets a wrapped line that also shows its output name under -d,
        // built from its extension.
        if (!f.option.empty()) {
            formats +=
                ligne_option(f.option, std::string(f.aide) + " (avec -d : " + RDN2PCX5_DOSSIER_NOM +
                                           std::string(f.extension) + ")");
        }
    }
    // The -d line takes its extension from the PCX5 format itself, so the help follows any change
    // to it.
    const std::string_view defaut = conversion::format_pcx5().extension;
    // The fixed lines are laid out by hand to match ligne_option: text begins at column 28 and no
    // line passes 79 characters.
    return "Convertit la trace d'un fichier IGN Rando (.rdn) en fichier de trace PCX5\n"
           "(.txt).\n"
           "\n"
           "  FICHIER_RDN FICHIER_TXT   convertit FICHIER_RDN dans FICHIER_TXT, tel quel\n"
           "                            (« - » : entrée standard, sortie standard)\n" +
           ligne_option("-d DOSSIER FICHIER_RDN...",
                        "convertit chaque fichier dans " RDN2PCX5_DOSSIER_NOM +
                            std::string(defaut)) +
           "  --verifier FICHIER_RDN... vérifie que le fichier PCX5 garderait chaque point\n"
           "                            exact, sans rien écrire (« - » : entrée standard)\n" +
           formats +
           ligne_option("--liste FICHIER",
                        "avec -d ou --verifier : les routes nommées dans FICHIER, une par ligne "
                        "(« - » : entrée standard), après celles de la ligne de commande") +
           ligne_option("-0", "avec --liste : des noms terminés chacun par un octet nul") +
           ligne_option("--tableau FICHIER",
                        "avec -d ou --verifier : écrit le tableau des routes pour un tableur "
                        "(CSV : points, km, D+, D\u2212, altitudes, temps de marche, verdict, "
                        "description), une ligne par route dès qu'elle est lue (« - » : sortie "
                        "standard)") +
           "  -h, --help                affiche cette aide\n"
           "  --version                 affiche la version\n"
           "\n"
           "Le fichier PCX5 prend les coordonnées dans des colonnes fixes de chaque ligne\n"
           "POSITION : une latitude sous 10 degrés ou au sud, une longitude de deux\n"
           "chiffres, une septième décimale n'y tiennent pas, et une étiquette POSITION\n"
           "décalée fait ignorer son point. Un point sans altitude donne une ligne qu'un\n"
           "lecteur PCX5 refuse. Une conversion le signale par une ligne « attention : »\n"
           "sur la sortie d'erreur ; --verifier donne chaque point en cause, sous la forme\n"
           "FICHIER:LIGNE: que suivent les éditeurs.\n"
           "\n"
           "Codes de sortie : 0 conversion terminée ou points tous exacts, 1 échec d'un\n"
           "fichier ou d'une écriture sur la sortie ou la sortie d'erreur, 2 usage\n"
           "incorrect, 3 (--verifier) un point en cause, ou aucune ligne POSITION.\n"
           "Quand le programme qui lit la sortie s'arrête (« | head »), rdn2pcx5-cli\n"
           "s'arrête par le signal SIGPIPE, comme les commandes du système ; si ce\n"
           "signal est ignoré, il s'arrête avec le code 1 et le dit.\n";
}

std::string erreur_usage(std::string_view message) {
    // Unlike message, no file is named: the text follows the program's name directly.
    return std::string(nom) + " : " + std::string(message);
}

std::string texte(const std::filesystem::path& p) {
#ifdef _WIN32
    // u8string gives UTF-8 bytes whatever the system's code page is; elsewhere string() returns
    // the path's own bytes unchanged.
    const std::u8string u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
#else
    return p.string();
#endif
}

std::string cite(const std::string& nom) {
    // French guillemets with spaces inside, around the escaped name.
    return "« " + nom_cite(nom) + " »";
}

std::string texte_erreur(const conversion::erreur_es& e, std::string_view mots) {
    // An error of a specific kind or refusal already carries its whole text in what(), which is
    // shown through texte_affiche. A plain system failure gets a precision in parentheses: the
    // caller's words when given, otherwise what precision_erreur derives from its code and file.
    if (e.genre() != conversion::genre_echec::autre || e.pourquoi() != conversion::refus::aucun) {
        return conversion::texte_affiche(e.what());
    }
    const std::string precision =
        mots.empty() ? precision_erreur(e.code(), e.fichier()) : std::string(mots);
    return std::string(e.what()) + " (" + precision + ").";
}

std::string echec_conversion(const conversion::erreur_es& e, const nom_fichier& route,
                             const nom_fichier& sortie, bool route_elle_meme) {
    // This program's own refusals, and the system's that comes of the same: no
    // number of the system's.
    if (route_elle_meme || e.pourquoi() == conversion::refus::route_elle_meme) {
        return message(la_sortie(sortie),
                       "est le fichier de parcours lui-même : rien n'est écrit.");
    }
    if (e.pourquoi() == conversion::refus::route_peut_etre) {
        return message(la_sortie(sortie),
                       "a la taille du fichier de parcours et ne se relit pas : elle pourrait "
                       "être ce fichier, non remplacée.");
    }
    // A failure of neither file (memory) is the route's conversion failing.
    return message(e.fichier() == conversion::fichier_concerne::sortie ? la_sortie(sortie)
                                                                       : la_route(route),
                   texte_erreur(e));
}

std::string echec_liste(const conversion::erreur_es& e, const nom_fichier& liste) {
    // A list of routes is read, so it is named as a route: standard means the standard input.
    return message(la_route(liste), texte_erreur(e));
}

std::string echec_tableau(const conversion::erreur_es& e, const nom_fichier& tableau) {
    // The table is written, so it is named as an output: standard means the standard output.
    return message(la_sortie(tableau), texte_erreur(e));
}

std::string flux_ferme(bool entree) {
    // entree picks both the stream and the verb: true for an input that could not be read, false
    // for an output that could not be written.
    return message(entree ? entree_standard : sortie_standard,
                   entree ? "fermée, rien n'a pu y être lu." : "fermée, rien n'a pu y être écrit.");
}

std::string flux_sur_la_route(bool erreurs, const nom_fichier& route, bool peut_etre) {
    // peut_etre words the clash as a possibility: the stream has the route's size and cannot be
    // read back.
    return message(erreurs ? "sortie d'erreur" : sortie_standard,
                   (peut_etre ? "a la taille du fichier de parcours " + cite(route.texte()) +
                                    " et ne se relit pas : elle pourrait être ce fichier"
                              : "est le fichier de parcours " + cite(route.texte())) +
                       " : rien n'est écrit.");
}

std::string option_inconnue(std::string_view option) {
    return "option inconnue : " + nom_affiche(option);
}

std::string conversion_lot(const std::string& route, const std::string& sortie,
                           std::string_view etat) {
    // A batch's progress line, "ROUTE -> SORTIE : ETAT", with no program prefix.
    return nom_affiche(route) + " -> " + nom_affiche(sortie) + " : " + std::string(etat);
}

std::string sortie_est_une_route(const std::string& sortie, const std::string& lue) {
    // Refusals met while converting one route of a batch end in "non remplacé(e)": that route
    // fails and the others go on. The refusals found while planning end in "rien n'est converti".
    return message(cite(sortie), "est le fichier à lire " + cite(lue) + " : non remplacé.");
}

std::string sortie_deja_ecrite(const std::string& sortie, const std::string& premiere) {
    return message(cite(sortie), "est déjà la sortie de " + cite(premiere) + " : non remplacée.");
}

std::string sortie_commune(const std::string& sortie, const std::string& premiere,
                           const std::string& route) {
    return message(cite(sortie), "est le même fichier que la sortie de " + cite(premiere) + " : " +
                                     cite(route) + " n'est pas converti.");
}

std::string meme_sortie(const std::string& une, const std::string& autre,
                        const std::string& sortie) {
    // Used for two different names that give one output; the same name given twice gets
    // route_deux_fois instead.
    return message(cite(sortie), "serait la sortie de " + cite(une) + " et de " + cite(autre) +
                                     " : rien n'est converti.");
}

std::string remplacerait(const std::string& sortie, const std::string& route) {
    return message(cite(sortie),
                   "remplacerait le fichier à lire " + cite(route) + " : rien n'est converti.");
}

std::string sortie_et_tableau(const std::string& sortie, const std::string& route) {
    return message(cite(sortie), "serait à la fois le tableau et la sortie de " + cite(route) +
                                     " : rien n'est converti.");
}

std::string route_deux_fois(const std::string& route) {
    return message(cite(route), "donné deux fois : rien n'est converti.");
}

std::string avertissement(const conversion::rapport& r, const conversion::format_sortie& f,
                          const nom_fichier& route) {
    std::string texte = f.avertissement(r);
    // An empty text from the format means there is nothing to warn of, so no line is made.
    if (texte.empty()) {
        return {};
    }
    // The --verifier hint is added only for a named file whose bilan is not sans_position; the
    // standard input has no name to put on a command line.
    if (!route.standard() && !r.bilan.sans_position()) {
        texte += " (" + commande_verifier(route.texte()) + ")";
    }
    return message(la_route(route), "attention : " + texte);
}

std::string ligne_constat(const conversion::constat& c, const nom_fichier& route) {
    // The FICHIER:LIGNE: form that editors follow, with any route bytes in the finding escaped by
    // octets_cites.
    return nom_de_ligne(route) + ':' + std::to_string(c.ligne) + ": " +
           conversion::textes::constat(c, &octets_cites);
}

std::string ligne_bilan(const conversion::bilan_verification& b, const nom_fichier& route) {
    return (route.standard() ? entree_entre_parentheses() : nom_affiche(route.texte())) + " : " +
           conversion::textes::bilan(b);
}

std::string arret(std::size_t route, std::size_t total) {
    // route is one-based: the route in progress when the stop was seen, out of total.
    return std::string(nom) + " : arrêté par un signal à la route " + std::to_string(route) +
           " sur " + std::to_string(total) + " : les lignes ci-dessus disent ce qui a été fait.";
}

std::string echec_sortie_standard(int code) {
    // The system code becomes an output error of the plain kind, so texte_erreur adds the
    // precision derived from that code.
    const conversion::erreur_es e(code, conversion::genre_echec::autre,
                                  conversion::fichier_concerne::sortie);
    return message(sortie_standard, texte_erreur(e));
}

} // namespace cli::messages
