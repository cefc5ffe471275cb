#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The page's own texts, beside those of the route's card: its messages, the labels
// of its table and of its drawings. Those without a count are fixed, some with a
// place for a name ("{nom}") that the page fills in; those with a count are
// composed here, whose plurals the page never writes.
namespace web::textes_page {

// Every fixed text by its name, for the page to have at build time: it shows the
// first two when the module cannot start at all.
std::vector<std::pair<std::string_view, std::string_view>> fixes();

// "2 fichiers ignorés : pas des routes IGN Rando."
std::string fichiers_ignores(std::size_t n);
// "3 routes sur 6", as the table's filter shows them.
std::string routes_sur(std::size_t vues, std::size_t total);
// "Archive de 12 routes prête : rdn2pcx5.zip", with "; 1 route n'a pu être relue :
// LISEZ-MOI.txt dit laquelle" when some could not be read again to be put in it.
std::string archive_prete(std::size_t routes, std::string_view nom, std::size_t non_relues = 0,
                          std::string_view lisez_moi = {});
// The text a zip holds on the files it leaves out, each by its name in the zip: those
// whose card says not to use them, with what it says; those whose route could not be
// read again, with why. CR LF, as any system's editor reads; the page puts UTF-8's
// mark before it, which a string from the module cannot begin with (the browser's
// decoder takes it away).
using fichiers_laisses = std::vector<std::pair<std::string, std::string>>;
std::string laisses_hors_archive(const fichiers_laisses& deconseilles,
                                 const fichiers_laisses& non_relus = {});

} // namespace web::textes_page
