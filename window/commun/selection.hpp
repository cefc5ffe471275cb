#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fenetre {

// What the pickers chose; a run goes ahead only when both flags are exactly 1.
struct selection {
    std::filesystem::path fichier_IGN;
    std::filesystem::path fichier_PCX5;
    std::uint8_t IGN_choisi = 0;
    std::uint8_t PCX5_choisi = 0;
};

// Where the window's run reports its outcome: its status line.
class ligne_etat {
public:
    virtual ~ligne_etat() = default;
    virtual void afficher(std::string_view texte) = 0;
};

inline constexpr std::string_view texte_probleme =
    "Problème : Fichier IGN Rando et/ou Fichier PCX5 non spécifié(s)";
inline constexpr std::string_view texte_termine = "Conversion terminée";

// The window's run from the selection: the route file to a PCX5 file, its outcome
// on the status line. An I/O failure leaves as the core's erreur_es.
void convertir(const selection& choix, ligne_etat& etat);

} // namespace fenetre
