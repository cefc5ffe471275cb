#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The window as designed, toolkit-neutral: every toolkit builds its window from
// these tables and nothing else.
namespace fenetre {

enum class id_controle {
    Ostrelle,
    termine,
    IGN_Rando,
    PCX5,
    Exporter,
    choix_IGN,
    choix_PCX5,
    Quitter
};

enum class genre_controle { bouton, etiquette, edition };

// A control as placed on a 96-dpi screen, where the window font's text height is 13.
struct controle {
    id_controle id;
    std::string_view nom;
    genre_controle genre;
    int gauche, haut;
    int largeur; // 0: follows the text
    int hauteur;
    std::string_view legende; // UTF-8; "&" marks the key letter
    int ordre_tab;            // -1: never takes the focus
};

// In the order in which the window creates them.
inline constexpr std::array<controle, 8> controles{{
    {id_controle::Ostrelle, "Ostrelle", genre_controle::etiquette, 576, 112, 0, 13, "", -1},
    {id_controle::termine, "termine", genre_controle::etiquette, 176, 104, 0, 13, "", -1},
    {id_controle::IGN_Rando, "IGN_Rando", genre_controle::bouton, 8, 8, 161, 33,
     "&Choisir le fichier IGN Rando", 0},
    {id_controle::PCX5, "PCX5", genre_controle::bouton, 8, 48, 161, 33,
     "&Déterminer le fichier PCX5", 1},
    {id_controle::Exporter, "Exporter", genre_controle::bouton, 8, 88, 161, 33,
     "&Exporter le fichier PCX5", 2},
    {id_controle::choix_IGN, "choix_IGN", genre_controle::edition, 176, 16, 585, 21, "", 3},
    {id_controle::choix_PCX5, "choix_PCX5", genre_controle::edition, 176, 56, 585, 21, "", 4},
    {id_controle::Quitter, "Quitter", genre_controle::bouton, 504, 88, 57, 33, "&Quitter", 5},
}};

const controle& controle_de(id_controle id);

// What assistive technology is told of a control beyond its kind and caption.
enum class role_accessible { ordinaire, barre_etat, lien };
struct accessibilite {
    role_accessible role;
    std::string_view nom; // UTF-8; empty: the control's caption or text
};
// The edit boxes are named after what they hold, whatever text stands near them;
// the status line is a status bar whose name is its text; the link label is a
// link with one action, which runs its click.
accessibilite accessibilite_de(id_controle id);
inline constexpr std::string_view action_lien = "Ouvrir";

// The controls that take the focus, in tab order.
std::vector<id_controle> ordre_tabulation();

// The marked letter of a caption in lower case, or 0 when it has none.
char lettre_marquee(std::string_view legende);

struct point {
    int x, y;
};
struct dimensions {
    int largeur, hauteur;
};

inline constexpr std::string_view titre_fenetre = " IGN Rando -> PCX5";
// The outer rectangle, frame and title bar included.
inline constexpr point coin_fenetre{280, 119};
inline constexpr dimensions taille_fenetre{785, 165};
inline constexpr std::string_view police_fenetre = "MS Sans Serif";
inline constexpr int points_police = 8;
inline constexpr int hauteur_texte_dessinee = 13;

// A designed length on a screen where the window font's text height measures
// `hauteur_texte` pixels.
int a_l_echelle(int valeur, int hauteur_texte);

enum class couleur_lien { texte_fenetre, blanc };

std::string_view adresse_site();
// The link label's caption.
std::string texte_lien();

// A file dialog's fixed settings.
struct reglages_dialogue {
    std::string_view titre;
    std::string_view dossier_initial;
    std::string_view filtre; // "display text|pattern"
};
inline constexpr reglages_dialogue reglages_ouverture{
    "Choix IGN Rando", "C:\\Program Files\\IGN Rando", "IGN Rando|*.rdn"};
inline constexpr reglages_dialogue reglages_enregistrement{"Fichier PCX5", "C:\\Mes documents",
                                                           "PCX5 txt|*.txt"};

// A filter's entries as (display text, pattern) pairs.
std::vector<std::pair<std::string, std::string>> entrees_filtre(std::string_view filtre);

} // namespace fenetre
