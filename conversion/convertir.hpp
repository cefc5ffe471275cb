#pragma once

#include "formats.hpp"
#include "rapport.hpp"
#include "source_cible.hpp"
#include "verification.hpp"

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

} // namespace conversion
