#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace web {

// A path chosen on the page ("Alpes/lac.rdn", "d/../../evil.rdn"), as every system
// extracting a zip takes it where it is put: its folders and its name, each made a
// plain name of Windows' (the characters it refuses, controls included, and trailing
// dots and blanks become "_", as a device's name gets one after it: "CON_.txt"), no
// component "." or "..", no backslash, drive or leading "/".
std::string chemin_sur(std::string_view chemin);

// The names a batch has given so far: its cards' titles, and its files' names in the
// zip, which differ from each other whatever system the zip is extracted on (without
// case, accents composed): a second "Alpes/lac.txt" or "Alpes/Lac.txt" is
// "Alpes/Lac (2).txt". A card's link names its file as the zip does.
class noms_archive {
public:
    // Names already the batch's own, such as the table's.
    void reserver(std::string_view entree);
    // A card's title: the path as chosen, " (2)" after a second one.
    std::string titre(std::string_view chemin);
    // A file's name in the zip, from the path of its route and its own name.
    std::string entree(std::string_view dossier, std::string_view nom);

private:
    std::unordered_set<std::string> titres_, entrees_;
};

} // namespace web
