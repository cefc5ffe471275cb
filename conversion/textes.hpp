#pragma once

#include "constats.hpp"
#include "rapport.hpp"

#include <cstddef>
#include <string>
#include <string_view>

// The French texts that more than one front end shows (the CLI, the page), composed
// here once from the core's data. Each front end adds its own frame: a file's name,
// a line number, a program's name.
namespace conversion::textes {

inline constexpr std::string_view termine = "Conversion terminée";

// How counts are written: plain, as scripts and grep read them ("10000"), or
// grouped by thousands with French's narrow no-break space, for a reader
// ("10 000").
enum class chiffres { bruts, groupes };

// A whole number written so.
std::string entier(unsigned long long n, chiffres c = chiffres::bruts);

// A figure rounded to `decimales` decimals, with a decimal comma: "15,7", "-2",
// "1 234,5" grouped.
std::string decimal(double v, int decimales, chiffres c = chiffres::bruts);

// "1 point", "2 points", "0 ignoré": French counts take the singular below 2.
std::string nombre_de(std::size_t n, std::string_view singulier, chiffres c = chiffres::bruts);

// What the check says of a route: "2 points, tous exacts", "1 point, 1 inexact,
// 0 ignoré", "0 point, aucune ligne POSITION".
std::string bilan(const bilan_verification& b, chiffres c = chiffres::bruts);

// How the route's own bytes are shown in a text: as they are, or escaped for a
// terminal.
using citation = std::string (*)(std::string_view octets);

// One point in question: "point 3 : 45.1,6.1 → N45.1 E006.1", "point 3 : sans
// altitude : …", "point ignoré, …".
std::string constat(const conversion::constat& c, citation citer = nullptr);

// The words of a conversion's warning for each format, empty when there is nothing
// to say: "1 inexact, 0 ignoré sur 3 points", "3 points ignorés, 497 dans le
// fichier GPX", "aucune ligne POSITION".
std::string avertissement_pcx5(const rapport& r);
std::string avertissement_gpx(const rapport& r);

// The GPX track's name: a route's file name (UTF-8, without its folder) less ".rdn".
std::string nom_trace(std::string_view nom_fichier);
// The name of a route's output: its file name less its last extension, then the
// format's.
std::string nom_sortie(std::string_view nom_fichier, std::string_view extension);

// A distance as a hiker reads it: "350 m", "5 755,8 km".
std::string distance(double km);

} // namespace conversion::textes
