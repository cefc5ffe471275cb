#pragma once

#include "arguments.hpp"

#include "conversion/erreur_es.hpp"
#include "conversion/formats.hpp"
#include "conversion/rapport.hpp"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace cli {

// What opening the files and converting gave: the run's report, or the message of
// a refusal made before anything was written.
using issue_conversion = std::variant<conversion::rapport, std::string>;

// One conversion, single or in a batch, and how it ended said: `convertir` opens the
// files and runs; then the status line `ligne_etat(texte)` on `etat` and the format's
// warning on `erreurs`, or the refusal or the failure on `erreurs`. 0, or 1 when it
// did not convert. `route_elle_meme` tells a failure that comes of the output being
// the route.
int mener_conversion(const nom_fichier& route, const nom_fichier& sortie,
                     const conversion::format_sortie& format,
                     const std::function<issue_conversion()>& convertir,
                     const std::function<std::string(std::string_view)>& ligne_etat,
                     std::ostream& etat, std::ostream& erreurs,
                     const std::function<bool(const conversion::erreur_es&)>& route_elle_meme);

} // namespace cli
