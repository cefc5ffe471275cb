#pragma once

#include "arguments.hpp"

#include "conversion/erreur_es.hpp"
#include "conversion/formats.hpp"
#include "conversion/rapport.hpp"
#include "conversion/verification.hpp"

#include <filesystem>
#include <string>
#include <string_view>

// Every text the CLI writes, composed here: the core hands over findings and
// failures as data. A message about a file has one shape in every mode, as the
// system's own tools write theirs: "rdn2pcx5-cli : « r.rdn » : Fichier introuvable."
namespace cli::messages {

inline constexpr std::string_view nom = "rdn2pcx5-cli";

// The usage and the help, each format's option among them, from the formats' table.
std::string usage();
std::string aide();

// "rdn2pcx5-cli : MESSAGE", for a usage error; the usage text follows it.
std::string erreur_usage(std::string_view message);

// A path as the CLI names it: the bytes it was given, UTF-8.
std::string texte(const std::filesystem::path& p);

// "« NOM »": a file named in a message, escaped.
std::string cite(const std::string& nom);

// "Erreur E/S 30 (système de fichiers en lecture seule)." and the named kinds as they
// are, with their full stop; `mots` in place of the system's own words.
std::string texte_erreur(const conversion::erreur_es& e, std::string_view mots = {});

// A conversion's failure, single or in a batch, about the file concerned (a standard
// stream named as such). `route_elle_meme` when the output is the route.
std::string echec_conversion(const conversion::erreur_es& e, const nom_fichier& route,
                             const nom_fichier& sortie, bool route_elle_meme);
// The list of --liste that cannot be read.
std::string echec_liste(const conversion::erreur_es& e, const nom_fichier& liste);
// The table of --tableau that cannot be opened, written or closed.
std::string echec_tableau(const conversion::erreur_es& e, const nom_fichier& tableau);
// A standard stream found closed when the program started.
std::string flux_ferme(bool entree);
// The standard output, or the standard error, found to be a route to read, or maybe
// one (`peut_etre`): nothing is written.
std::string flux_sur_la_route(bool erreurs, const nom_fichier& route, bool peut_etre);
// An option the CLI does not know, escaped as names are.
std::string option_inconnue(std::string_view option);

// In a batch: "r.rdn -> d/r.txt : Conversion terminée" on the report, its refusals
// on the error stream.
std::string conversion_lot(const std::string& route, const std::string& sortie,
                           std::string_view etat);
std::string sortie_est_une_route(const std::string& sortie, const std::string& lue);
std::string sortie_deja_ecrite(const std::string& sortie, const std::string& premiere);
// The later of two routes whose outputs turned out to be one file, the earlier
// output's bytes put back.
std::string sortie_commune(const std::string& sortie, const std::string& premiere,
                           const std::string& route);
// A batch refused before anything is written.
std::string meme_sortie(const std::string& une, const std::string& autre,
                        const std::string& sortie);
std::string remplacerait(const std::string& sortie, const std::string& route);
std::string sortie_et_tableau(const std::string& sortie, const std::string& route);
std::string route_deux_fois(const std::string& route);

// The line on standard error after a conversion that the format's warning has words
// for; empty when it has none.
std::string avertissement(const conversion::rapport& r, const conversion::format_sortie& f,
                          const nom_fichier& route);

// The route check: "FICHIER:LIGNE: …" for each point in question, the form compilers
// and grep -n write, then the route's own line "FICHIER : N points, …".
std::string ligne_constat(const conversion::constat& c, const nom_fichier& route);
std::string ligne_bilan(const conversion::bilan_verification& b, const nom_fichier& route);

// A batch or a check stopped by a signal at its route number `route` of `total`,
// what was done said above.
std::string arret(std::size_t route, std::size_t total);

// When the report cannot be written to the standard output.
std::string echec_sortie_standard(int code);

} // namespace cli::messages
