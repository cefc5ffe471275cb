#pragma once

#include "conversion/formats.hpp"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cli {

// A file named on the command line: a path, or "-", the standard stream of its
// place. The one place that tells them apart is the reading of the arguments.
class nom_fichier {
public:
    explicit nom_fichier(std::string argument) : texte_(std::move(argument)) {}
    // The argument that names a standard stream.
    static bool designe_flux(std::string_view argument) noexcept { return argument == "-"; }

    bool standard() const noexcept { return designe_flux(texte_); }
    // As given, UTF-8.
    const std::string& texte() const noexcept { return texte_; }
    // The system's path; for a file only.
    std::filesystem::path chemin() const;
    // Its file name without its folder, UTF-8; empty for a standard stream.
    std::string nom() const;

private:
    std::string texte_; // alone: a batch holds a million of them
};

// The command line, read once.
struct commande {
    enum class mode { aide, version, un, lot, verifier };
    mode quoi = mode::un;
    std::deque<nom_fichier> fichiers; // the route then its output, the routes
    std::filesystem::path dossier;    // with -d
    const conversion::format_sortie* format = &conversion::format_pcx5();
    // With --tableau: the table of the routes' figures and verdicts, "-" for the
    // standard output.
    std::optional<nom_fichier> tableau;
    // With --liste: a file of routes' names, "-" for the standard input, one a line
    // or, with -0, each ended by a NUL; read after the command line's.
    std::optional<nom_fichier> liste;
    bool liste_nul = false;
};

// A command line that cannot be run: its message, empty for the usage alone.
struct erreur_usage {
    std::string message;
};

// The arguments are taken, not copied: a batch's names are held once.
std::variant<commande, erreur_usage> lire_arguments(std::vector<std::string> arguments);

// The routes of --liste, added to the command's: none, or the message of a list
// that cannot be read.
std::optional<std::string> lire_liste(commande& c);

} // namespace cli
