/*
 * Turns I/O failures into French messages: texte_echec looks the kind up in a small table or falls
 * back to a numbered text; genre_windows maps Windows codes 2 to 5 to kinds; erreur_es's
 * constructor takes its message from texte_de, where the program's own refusal replaces the system
 * text.
 */
#include "erreur_es.hpp"

#include <array>
#include <utility>

namespace conversion {

namespace {

constexpr std::array<std::pair<genre_echec, std::string_view>, 4> textes_nommes{{
    {genre_echec::fichier_introuvable, "Fichier introuvable"},
    {genre_echec::chemin_introuvable, "Nom de fichier incorrect"},
    {genre_echec::trop_de_fichiers, "Trop de fichiers ouverts"},
    {genre_echec::acces_refuse, "Accès au fichier refusé"},
}};

} // namespace

std::string texte_echec(genre_echec genre, int code) {
    for (const auto& [g, texte] : textes_nommes) {
        if (g == genre) {
            return std::string(texte);
        }
    }
    // Only autre reaches here, since each other kind is in the table; code 28 gives "Erreur E/S
    // 28".
    return "Erreur E/S " + std::to_string(code);
}

genre_echec genre_windows(unsigned long code) {
    switch (code) {
    case 2:
        return genre_echec::fichier_introuvable;
    case 3:
        return genre_echec::chemin_introuvable;
    case 4:
        return genre_echec::trop_de_fichiers;
    case 5:
        return genre_echec::acces_refuse;
    default:
        return genre_echec::autre;
    }
}

namespace {

// A refusal of this program's own is said in its words, with no system number.
std::string texte_de(genre_echec genre, int code, refus pourquoi) {
    switch (pourquoi) {
    case refus::route_elle_meme:
        return "La sortie est le fichier de parcours lui-même";
    case refus::route_peut_etre:
        return "La sortie a la taille du fichier de parcours et ne se relit pas : elle pourrait "
               "être ce fichier";
    case refus::aucun:
        break;
    }
    return texte_echec(genre, code);
}

} // namespace

erreur_es::erreur_es(int code, genre_echec genre, fichier_concerne fichier, refus pourquoi)
    : std::runtime_error(texte_de(genre, code, pourquoi)), code_(code), genre_(genre),
      fichier_(fichier), pourquoi_(pourquoi) {}

std::string texte_affiche(std::string_view message) {
    std::string texte(message);
    // Any byte above '.' (letters, digits, UTF-8 bytes once unsigned) gets a full stop; a message
    // ending in '.', '!' or a space is left alone.
    if (!texte.empty() && static_cast<unsigned char>(texte.back()) > '.') {
        texte += '.';
    }
    return texte;
}

} // namespace conversion
