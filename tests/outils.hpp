#pragma once

#include "conversion/convertir.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace outils {

// Built with AddressSanitizer, whose memory is not the program's own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sous_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sous_sanitizer = true;
#else
inline constexpr bool sous_sanitizer = false;
#endif
#else
inline constexpr bool sous_sanitizer = false;
#endif

// A fresh folder, removed with everything in it at the end of the test.
class dossier_temporaire {
public:
    dossier_temporaire();
    ~dossier_temporaire();
    dossier_temporaire(const dossier_temporaire&) = delete;
    dossier_temporaire& operator=(const dossier_temporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    std::filesystem::path operator/(const std::filesystem::path& nom) const {
        return chemin_ / nom;
    }

private:
    std::filesystem::path chemin_;
};

std::string lire_octets(const std::filesystem::path& chemin);
void ecrire_octets(const std::filesystem::path& chemin, const std::string& octets);

// What a run of a route file into a PCX5 file ends with: "Conversion terminée" once
// it has ended well, and the error's text, empty when none.
struct issue_run {
    std::vector<std::string> etats;
    std::string erreur;
};
issue_run convertir_fichiers(const std::filesystem::path& route,
                             const std::filesystem::path& sortie);

// A path as UTF-8 text, as the CLI takes its arguments and prints paths.
std::string utf8(const std::filesystem::path& chemin);

#ifndef _WIN32
// Runs `travail` in a child process (with a user's rights instead of root's when
// `sans_privileges`) and returns what it returned.
std::string dans_un_enfant(const std::function<std::string()>& travail,
                           bool sans_privileges = false);
bool privileges_abandonnables();
// In a child just forked: this process becomes the program (arguments in UTF-8, the
// first its path), or ends with 127 when it cannot.
[[noreturn]] void devenir(const std::vector<std::string>& arguments);
#endif

struct resultat_programme {
    int code = -1;
    std::string sortie;
    std::string erreurs;
};

// How a program is started: its standard input, where its standard output goes
// (captured when empty; `en_ajout` opens it for appending, as a shell's >> does),
// variables added to its environment ("NOM=valeur"), and whether its standard
// input is opened for writing only, so that reading it fails.
struct lancement {
    std::filesystem::path entree{};
    std::filesystem::path sortie{};
    bool en_ajout = false;
    std::vector<std::string> environnement{};
    bool entree_illisible = false;
    // On Windows the CLI's texts end their lines with CR LF: they are read back with
    // LF, but for a standard output that carries a PCX5 file (`sortie_binaire`) or
    // when every byte written is looked at (`octets_bruts`).
    bool sortie_binaire = false;
    bool octets_bruts = false;
    // Windows: started with a console of its own, in whose code page a redirected
    // text is written.
    bool console = false;
};

// Runs a program (arguments in UTF-8) and returns its exit code and what it wrote.
resultat_programme lancer(const std::vector<std::string>& arguments, const lancement& comment);
resultat_programme lancer(const std::vector<std::string>& arguments);
// With its standard input read from `entree`.
resultat_programme lancer(const std::vector<std::string>& arguments,
                          const std::filesystem::path& entree);

} // namespace outils
