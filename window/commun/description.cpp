/*
 * Derives from the static controles table and dialog settings what a toolkit needs to build the
 * window: controls are found by their id, the focus order comes from ordre_tab, and lengths, key
 * letters and filter entries come from the designed values.
 */
#include "description.hpp"

#include <algorithm>
#include <cmath>

#ifndef RDN2PCX5_ADRESSE_SITE
#define RDN2PCX5_ADRESSE_SITE "https://www.example.com/"
#endif

namespace fenetre {

// A linear search through the eight entries; each id_controle has exactly one.
const controle& controle_de(id_controle id) {
    return *std::find_if(controles.begin(), controles.end(),
                         [id](const controle& c) { return c.id == id; });
}

accessibilite accessibilite_de(id_controle id) {
    switch (id) {
    case id_controle::choix_IGN:
        return {role_accessible::ordinaire, "Fichier IGN Rando"};
    case id_controle::choix_PCX5:
        return {role_accessible::ordinaire, "Fichier PCX5"};
    case id_controle::termine:
        return {role_accessible::barre_etat, {}};
    case id_controle::Ostrelle:
        return {role_accessible::lien, {}};
    default:
        return {role_accessible::ordinaire, {}};
    }
}

// The two labels, with ordre_tab -1, are left out; sorting the rest gives IGN_Rando, PCX5,
// Exporter, choix_IGN, choix_PCX5, Quitter.
std::vector<id_controle> ordre_tabulation() {
    std::vector<controle> pris;
    std::copy_if(controles.begin(), controles.end(), std::back_inserter(pris),
                 [](const controle& c) { return c.ordre_tab >= 0; });
    std::sort(pris.begin(), pris.end(),
              [](const controle& a, const controle& b) { return a.ordre_tab < b.ordre_tab; });
    std::vector<id_controle> ordre;
    for (const controle& c : pris) {
        ordre.push_back(c.id);
    }
    return ordre;
}

char lettre_marquee(std::string_view legende) {
    const auto marque = legende.find('&');
    // No '&', or a '&' as the last character, gives 0.
    if (marque == std::string_view::npos || marque + 1 >= legende.size()) {
        return 0;
    }
    const char lettre = legende[marque + 1];
    // Only ASCII A to Z is lowered, so "&Quitter" gives 'q'; a byte of a multi-byte UTF-8 letter
    // is returned as it is.
    return lettre >= 'A' && lettre <= 'Z' ? static_cast<char>(lettre - 'A' + 'a') : lettre;
}

int a_l_echelle(int valeur, int hauteur_texte) {
    // Multiplies before dividing: 585 at a 16-pixel text height is 585 × 16 / 13 = 720.
    return static_cast<int>(
        std::lround(static_cast<double>(valeur) * hauteur_texte / hauteur_texte_dessinee));
}

std::string_view adresse_site() {
    return RDN2PCX5_ADRESSE_SITE;
}

std::string texte_lien() {
    return "Ostrelle - " + std::string(adresse_site());
}

std::vector<std::pair<std::string, std::string>> entrees_filtre(std::string_view filtre) {
    std::vector<std::string> morceaux;
    std::size_t debut = 0;
    // Splits at each '|' and pairs the pieces in order; an odd last piece is dropped, so "a|b|c"
    // gives only (a, b), and an empty filter gives no entry.
    for (std::size_t barre; (barre = filtre.find('|', debut)) != std::string_view::npos;
         debut = barre + 1) {
        morceaux.emplace_back(filtre.substr(debut, barre - debut));
    }
    morceaux.emplace_back(filtre.substr(debut));
    std::vector<std::pair<std::string, std::string>> entrees;
    for (std::size_t i = 0; i + 1 < morceaux.size(); i += 2) {
        entrees.emplace_back(morceaux[i], morceaux[i + 1]);
    }
    return entrees;
}

} // namespace fenetre
