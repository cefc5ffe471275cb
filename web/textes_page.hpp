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
// "Archive de 12 routes prête : rdn2pcx5.zip"
std::string archive_prete(std::size_t routes, std::string_view nom);
// The text a zip holds on the files it leaves out, each by its name in the zip, with
// what its card says of it; UTF-8 with its mark, CR LF, as any system's editor reads.
std::string laisses_hors_archive(const std::vector<std::pair<std::string, std::string>>& fichiers);

} // namespace web::textes_page
