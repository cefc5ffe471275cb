#pragma once

#include "arguments.hpp"
#include "lot.hpp"

#include "conversion/fichier_texte.hpp"
#include "conversion/mesures.hpp"
#include "conversion/rapport.hpp"
#include "conversion/tableau.hpp"
#include "conversion/verdict.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace cli {

// `--tableau FICHIER`: the table of the routes of a batch or of a check, a row per
// route, in the order given, as the page's CSV file has it. Each row reaches its file
// as its route ends, so that a batch stopped midway leaves the rows of what was done;
// an existing file keeps its bytes until the first route has been read (the rows of
// routes that could not be, before it, wait for it). It is never a route. A write or
// a close that fails is said once, and makes the exit code 1.
class sortie_tableau {
public:
    // `erreurs`: where a failure is said.
    sortie_tableau(const nom_fichier& nom, std::ostream& erreurs);
    sortie_tableau(const sortie_tableau&) = delete;
    sortie_tableau& operator=(const sortie_tableau&) = delete;

    // Opens the file, refused when it is one of the routes (`route_de` gives the name
    // of the route of an identity, if any): false, said, when it cannot be had.
    // Nothing is written yet.
    bool
    ouvrir(const std::function<const std::string*(const conversion::identite_fichier&)>& route_de);

    // One route's row.
    void ajouter(const conversion::tableau::route& r);

    // Writes out what is still held and releases the file: 0, or 1 when anything of
    // the table failed.
    int fermer();

private:
    void ecrire(const std::string& octets);
    void echouer(const conversion::erreur_es& e);

    const nom_fichier& nom_;
    std::ostream& erreurs_;
    std::unique_ptr<conversion::fichier_ecriture> fichier_;
    bool commence_ = false; // a route has been read: the file's earlier bytes are gone
    bool echec_ = false;
    std::string en_attente_; // the rows of the routes not read before the first one read
};

// What a route's row is made of, from the command line's name of it: its file's name
// and its folder as given.
struct nom_de_ligne {
    std::string nom, dossier;
    explicit nom_de_ligne(const nom_fichier& route);
};

// A route the run read whole, its check and its measures.
conversion::tableau::route route_lue(const nom_de_ligne& n, const conversion::bilan_verification& b,
                                     const conversion::mesures& m, const std::string& description);
// A route that did not come to a row of figures.
conversion::tableau::route route_sans_figures(const nom_de_ligne& n, conversion::verdict v);

} // namespace cli
