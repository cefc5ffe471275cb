#pragma once

#include "constats.hpp"
#include "mesures.hpp"
#include "verdict.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The table of a batch, a row per route, as the page shows it and as the page and
// the CLI write it in CSV: ";" between fields, decimal commas, UTF-8 with its mark,
// as a French spreadsheet reads it.
namespace conversion::tableau {

struct colonne {
    std::string_view cle;   // its name to the page
    std::string_view titre; // its heading
    bool nombre;            // its cells are figures, sorted as numbers
};

inline constexpr std::array<colonne, 11> colonnes{{
    {"nom", "Route", false},
    {"dossier", "Dossier", false},
    {"points", "Points", true},
    {"km", "km", true},
    {"d_plus", "D+ (m)", true},
    {"d_moins", "D\u2212 (m)", true},
    {"altitude_min", "Altitude min. (m)", true},
    {"altitude_max", "Altitude max. (m)", true},
    {"marche", "Marche (h:min)", true},
    {"verdict", "Verdict", false},
    {"description", "Description", false},
}};

// One cell: its text in the CSV file, its text on the page (counts grouped by
// thousands), and for a figure its value, NaN when it does not exist, as the empty
// cell says.
struct cellule {
    std::string csv;
    std::string page;
    double valeur = NAN;
};

// What a row is made of. A route that could not be read has no check and no
// measure; one with no point has 0 points and no other figure.
struct route {
    std::string_view nom;     // the file's name, without its folder
    std::string_view dossier; // as given, or as chosen on the page
    conversion::verdict verdict;
    const bilan_verification* bilan = nullptr;
    const conversion::mesures* mesures = nullptr;
    std::string_view description;
};

// The cells of its row, in the order of `colonnes`.
std::vector<cellule> ligne(const route& r);

// The file's first bytes: the mark of UTF-8, then the headings' line.
inline constexpr std::string_view marque_utf8 = "\xef\xbb\xbf";
std::string titres_csv();
std::string entete_csv();
// A row as a line of the file, ended by CR LF. A text cell that a spreadsheet would
// take for a formula (its first character "=", "+", "-", "@", a tab, a line end or
// a blank) begins with "'"; a figure stays a figure, a negative altitude too.
std::string ligne_csv(const std::vector<cellule>& cellules);

// A walking time as the table writes it: "4:35".
std::string heures_minutes(double minutes);

} // namespace conversion::tableau
