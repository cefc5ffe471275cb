#pragma once

#include "arguments.hpp"

#include "conversion/fichier_texte.hpp"
#include "conversion/formats.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// `-d DOSSIER FICHIER_RDN...`: every route into DOSSIER/NOM.txt, or NOM.gpx.
namespace cli {
class sortie_tableau;
}

namespace cli::lot {

struct hachage_identite {
    std::size_t operator()(const conversion::identite_fichier& i) const noexcept {
        return std::hash<std::uint64_t>{}(i.numero ^ (i.numero_haut * 31) ^ (i.volume << 1));
    }
};

// Files by identity, each with the name it was given: each file is identified once
// and looked up, so that a batch of thousands takes time in proportion to its size.
using identites = std::unordered_map<conversion::identite_fichier, std::string, hachage_identite>;

struct plan {
    // Each route with its output, in the order given.
    std::vector<std::pair<nom_fichier, std::filesystem::path>> sorties;
    // The routes that are files on disk.
    identites routes;
    const conversion::format_sortie* format = nullptr;
};

// The outputs of the routes, or why the batch cannot go ahead at all (two routes
// with one output, an output that is a route or the table): the message, nothing
// written.
std::variant<plan, std::string> planifier(const std::filesystem::path& dossier,
                                          const std::vector<nom_fichier>& routes,
                                          const conversion::format_sortie& format,
                                          const std::optional<nom_fichier>& tableau = {});

// Converts each route of the plan, on past the ones that fail, each route's row to
// `tableau` when there is one: 0, or 1 when one did.
int executer(const plan& p, std::ostream& sortie, std::ostream& erreurs,
             sortie_tableau* tableau = nullptr);

// The batch of a command line: planned, then converted, with its table when one is
// asked for; 1 when it cannot be made.
int convertir(const commande& c, std::ostream& sortie, std::ostream& erreurs);

} // namespace cli::lot
