#pragma once

#include "arguments.hpp"

#include "conversion/fichier_texte.hpp"
#include "conversion/formats.hpp"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace cli {
class sortie_tableau;
}

// `-d DOSSIER FICHIER_RDN...`: every route into DOSSIER/NOM.txt, or NOM.gpx. A batch
// may hold a million routes: each is held once, by its name as given, and what the
// batch keeps besides is a few dozen bytes a route.
namespace cli::lot {

// Files by identity, each with the index of the route that gave it, sorted: looked
// up by halves, so that a batch of thousands takes time in proportion to its size.
class identites {
public:
    // The routes that are files on disk, each with its index ("-" is none).
    static identites des_routes(const std::deque<nom_fichier>& routes);

    void ajouter(const conversion::identite_fichier& i, std::uint32_t route) {
        liste_.push_back({i, route});
    }
    void trier();
    // The route of that identity, if any.
    std::optional<std::uint32_t> chercher(const conversion::identite_fichier& i) const;
    // The route of that identity, by its name as given, if any.
    const std::string* nom(const conversion::identite_fichier& i,
                           const std::deque<nom_fichier>& routes) const {
        const auto r = chercher(i);
        return r ? &routes[*r].texte() : nullptr;
    }
    // Two routes of one identity, the later of them the first such in order.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> double_() const;

private:
    struct entree {
        conversion::identite_fichier identite;
        std::uint32_t route;
    };
    std::vector<entree> liste_;
};

struct plan {
    // The routes, in the order given; each one's output is sortie(i).
    const std::deque<nom_fichier>* routes = nullptr;
    std::filesystem::path dossier;
    const conversion::format_sortie* format = nullptr;
    // The routes that are files on disk, and the outputs that were.
    identites par_route;
    identites existantes;

    std::filesystem::path sortie(std::size_t i) const;
};

// The outputs of the routes, or why the batch cannot go ahead at all (two routes
// with one output, an output that is a route or the table): the message, nothing
// written.
std::variant<plan, std::string> planifier(const std::filesystem::path& dossier,
                                          const std::deque<nom_fichier>& routes,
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
