#pragma once

#include "constats.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

// What a route comes to, in one class, for every front end: the card, the table and
// its filter, the summary of a batch, the CSV and the CLI's table all show it, and
// none of them derives it again.
enum class verdict {
    exacte,     // every point exact, and the route holds every point it announces
    proche,     // every point within a few metres, nothing else wrong: no GPS user would notice
    en_cause,   // points a PCX5 reader misplaces, passes over or refuses
    coupee,     // its points are right, but it holds fewer than it announces
    sans_point, // nothing in it looks like a point
    illisible,  // the file could not be read
    // read or not, it was not converted: its output failed or was refused (a batch)
    non_convertie,
};

inline constexpr std::array<verdict, 7> verdicts{
    verdict::exacte,     verdict::proche,    verdict::en_cause,     verdict::coupee,
    verdict::sans_point, verdict::illisible, verdict::non_convertie};

// Below this, a point's offset is lost in a GPS's own error.
inline constexpr double ecart_negligeable_km = 0.01;

// The check's points in question that a GPS would show: besides a rounding within
// ecart_negligeable_km, every finding counts.
bool points_en_cause(const bilan_verification& b) noexcept;

// The class of a route that was read whole.
verdict verdict_de(const bilan_verification& b) noexcept;

// Its name to the page ("exacte", "en-cause"): a word for data, not for people.
std::string_view identifiant(verdict v) noexcept;
// Its words in a table's cell: "exacte", "exacte à quelques mètres près",
// "points en cause", "peut-être coupée", "aucun point", "illisible".
std::string_view mots(verdict v) noexcept;
// The filter that shows the routes of that class: "Exactes", "Peut-être coupées".
std::string_view filtre(verdict v) noexcept;

// How many routes of a batch came to each class, in the order of `verdicts`.
using comptes_verdicts = std::array<std::size_t, verdicts.size()>;

// What is said once a batch is done: "3 routes converties, toutes exactes",
// "5 routes converties : 2 exactes, 1 exacte à quelques mètres près, 2 avec des
// points en cause ; 1 sans aucun point, 1 illisible, 1 non convertie".
std::string resume(const comptes_verdicts& comptes);

} // namespace conversion
