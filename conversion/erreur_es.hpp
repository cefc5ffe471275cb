#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace conversion {

// The kinds the user is told apart; every system names its own codes for them.
enum class genre_echec {
    fichier_introuvable,
    chemin_introuvable,
    trop_de_fichiers,
    acces_refuse,
    autre,
};

// The French text for a failure of that kind; `code` fills in "Erreur E/S %d".
std::string texte_echec(genre_echec genre, int code);

// Windows' own codes for the named kinds (2, 3, 4, 5); anything else is `autre`.
genre_echec genre_windows(unsigned long code);

// Which of a run's files a failure is about, for a caller that names it.
enum class fichier_concerne { aucun, route, sortie };

// Why an output was refused before anything was written to it, when the run refused
// it itself: a caller may say so in its own words.
enum class refus {
    aucun,
    route_elle_meme, // the output is the route
    // the output may be the route: it has the route's size on a file system that
    // cannot vouch for its files' identity, and it cannot be read back to compare
    route_peut_etre,
};

// The one error a failed file operation raises: the system's error number and its
// text, which file it is about, and why an output was refused.
class erreur_es : public std::runtime_error {
public:
    erreur_es(int code, genre_echec genre, fichier_concerne fichier = fichier_concerne::aucun,
              refus pourquoi = refus::aucun);

    int code() const noexcept { return code_; }
    genre_echec genre() const noexcept { return genre_; }
    fichier_concerne fichier() const noexcept { return fichier_; }
    refus pourquoi() const noexcept { return pourquoi_; }

private:
    int code_;
    genre_echec genre_;
    fichier_concerne fichier_;
    refus pourquoi_;
};

// Memory that cannot be had, as an I/O failure like any other: the system's own
// number for it (each platform's file layer gives it).
[[noreturn]] void echouer_manque_de_memoire();

// Runs `travail`, memory that cannot be had ending it as erreur_es.
template <class Travail> void sans_manque_de_memoire(Travail&& travail) {
    try {
        travail();
    } catch (const std::bad_alloc&) {
        echouer_manque_de_memoire();
    }
}

// A message as the error display shows it: "." appended when the last character
// comes after "." in character-code order.
std::string texte_affiche(std::string_view message);

} // namespace conversion
