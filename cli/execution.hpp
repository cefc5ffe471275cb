#pragma once

#include "arguments.hpp"

#include "conversion/erreur_es.hpp"
#include "conversion/formats.hpp"
#include "conversion/rapport.hpp"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace cli {

// What opening the files and converting gave: the run's report, or the message of
// a refusal made before anything was written.
using issue_conversion = std::variant<conversion::rapport, std::string>;

// One conversion, single or in a batch.
struct conversion_menee {
    const nom_fichier& route;
    const nom_fichier& sortie;
    const conversion::format_sortie& format;
    // Opens the files and runs.
    std::function<issue_conversion()> convertir;
    // What the status says once it is done: "Conversion terminée", or a batch's line.
    std::string etat;
    // Whether a failure comes of the output being the route.
    std::function<bool(const conversion::erreur_es&)> route_elle_meme =
        [](const conversion::erreur_es&) { return false; };
};

// Where it says how it ended: the status, and the warnings, refusals and failures.
struct flux_issue {
    std::ostream& etat;
    std::ostream& erreurs;
};

// How it ended: the report when it converted; otherwise which file failed, none for
// a refusal made before anything was read.
struct fin_conversion {
    std::optional<conversion::rapport> rapport;
    conversion::fichier_concerne echec = conversion::fichier_concerne::aucun;
};

// Runs it and says how it ended: the status and the format's warning, or the refusal
// or the failure.
fin_conversion mener_conversion(const conversion_menee& c, flux_issue flux);

} // namespace cli
