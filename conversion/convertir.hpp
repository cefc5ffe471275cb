#pragma once

#include "fichier_texte.hpp"
#include "verification.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace conversion {

// What the pickers chose; a run goes ahead only when both flags are exactly 1.
struct selection {
    std::filesystem::path fichier_IGN;
    std::filesystem::path fichier_PCX5;
    std::uint8_t IGN_choisi = 0;
    std::uint8_t PCX5_choisi = 0;
};

// Where a run reports its outcome: the window's status line, the CLI's output.
class ligne_etat {
public:
    virtual ~ligne_etat() = default;
    virtual void afficher(std::string_view texte) = 0;
};

inline constexpr std::string_view texte_probleme =
    "Problème : Fichier IGN Rando et/ou Fichier PCX5 non spécifié(s)";
inline constexpr std::string_view texte_termine = "Conversion terminée";

// The run on files already open: read the whole track, empty the output and write
// the track into it, report, close the route file, then the output. An I/O failure leaves as
// erreur_es. With `v`, the route is checked on the same reading.
void transcrire(fichier_lecture& route, fichier_ecriture& sortie, ligne_etat& etat,
                verification* v = nullptr);

// The same run writing a GPX track named `nom` instead: each point exact. The points
// left out, whose numbers cannot be read, are counted in `ignores`.
void transcrire_gpx(fichier_lecture& route, fichier_ecriture& sortie, ligne_etat& etat,
                    std::string_view nom, verification* v, std::size_t& ignores);

// One whole conversion run from the selection.
void convertir(const selection& choix, ligne_etat& etat, verification* v = nullptr);

} // namespace conversion
