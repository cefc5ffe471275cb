#pragma once

#include "formats.hpp"
#include "rapport.hpp"
#include "source_cible.hpp"
#include "textes.hpp"
#include "verification.hpp"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace conversion {

// The one run: reads the whole route once, the check beside it (each finding told
// to `constats`, each point to `o`), empties the output, writes the track in the
// format, closes the route, then the output. An I/O failure, memory included,
// leaves as erreur_es; otherwise the report says what was done. `nom_trace` names
// the track where the format has room for a name.
rapport convertir(source_route& route, cible_sortie& sortie, const format_sortie& format,
                  std::string_view nom_trace = {}, observateur_constats* constats = nullptr,
                  observateur_positions* o = nullptr);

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

inline constexpr std::string_view texte_probleme = textes::probleme;
inline constexpr std::string_view texte_termine = textes::termine;

// The window's run from the selection: the route file to a PCX5 file, its outcome
// on the status line.
void convertir(const selection& choix, ligne_etat& etat);

} // namespace conversion
