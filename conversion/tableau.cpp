/*
 * Turns one route into a row of cells in the order of colonnes. Each cell carries a CSV text, a
 * page text and a numeric value. It also writes the headings and rows as CSV lines, quoting fields
 * and neutralising texts a spreadsheet would run as formulas.
 */
#include "tableau.hpp"

#include "textes.hpp"

#include <cmath>

namespace conversion::tableau {

namespace {

using textes::chiffres;
using textes::decimal;

cellule texte(std::string_view t) {
    return {std::string(t), std::string(t), NAN};
}

cellule figure(double v, int decimales) {
    if (!std::isfinite(v)) {
        // A missing figure gives an empty cell whose value is NaN.
        return {};
    }
    return {decimal(v, decimales, chiffres::bruts), decimal(v, decimales, chiffres::groupes), v};
}

cellule compte(std::size_t n) {
    return {textes::entier(n), textes::entier(n, chiffres::groupes), static_cast<double>(n)};
}

cellule marche(double minutes) {
    if (!std::isfinite(minutes)) {
        return {};
    }
    // Rounded to whole minutes first: 275 gives "4 h 35" on the page and "4:35" in the CSV file.
    const auto m = static_cast<long long>(std::llround(minutes));
    return {heures_minutes(minutes),
            textes::entier(static_cast<unsigned long long>(m / 60), chiffres::groupes) + " h " +
                (m % 60 < 10 ? "0" : "") + std::to_string(m % 60),
            minutes};
}

// A text a spreadsheet would read as a formula, or as a command to one.
bool ouvrirait_une_formule(std::string_view t) {
    return !t.empty() && std::string_view("=+-@\t\r\n ").find(t.front()) != std::string_view::npos;
}

// Quotes only a field holding ";", a quote or a line end, doubling inner quotes, so that a"b
// becomes "a""b".
std::string champ(std::string t) {
    if (t.find_first_of(";\"\r\n") == std::string::npos) {
        return t;
    }
    std::string cite = "\"";
    for (const char c : t) {
        cite += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return cite + '"';
}

} // namespace

std::string heures_minutes(double minutes) {
    const auto m = static_cast<long long>(std::llround(minutes));
    return std::to_string(m / 60) + ':' + (m % 60 < 10 ? "0" : "") + std::to_string(m % 60);
}

std::vector<cellule> ligne(const route& r) {
    std::vector<cellule> c;
    c.reserve(colonnes.size());
    c.push_back(texte(r.nom));
    c.push_back(texte(r.dossier));
    // A null bilan marks a route that could not be read, so its Points cell is empty.
    const bool lue = r.bilan != nullptr;
    c.push_back(lue ? compte(r.bilan->nb_points) : cellule{});
    // A default mesures is all NaN, so every figure cell of an unmeasured route comes out empty.
    const conversion::mesures rien;
    const conversion::mesures& m = r.mesures != nullptr ? *r.mesures : rien;
    c.push_back(figure(m.distance_km, 1));
    c.push_back(figure(m.d_plus, 0));
    c.push_back(figure(m.d_moins, 0));
    c.push_back(figure(m.altitude_min, 0));
    c.push_back(figure(m.altitude_max, 0));
    c.push_back(marche(m.minutes_marche));
    c.push_back(texte(mots(r.verdict)));
    c.push_back(texte(r.description));
    return c;
}

std::string titres_csv() {
    std::string t;
    for (const colonne& c : colonnes) {
        if (&c != colonnes.data()) {
            t += ';';
        }
        t += champ(std::string(c.titre));
    }
    t += "\r\n";
    return t;
}

std::string entete_csv() {
    return std::string(marque_utf8) + titres_csv();
}

std::string ligne_csv(const std::vector<cellule>& cellules) {
    std::string t;
    for (std::size_t i = 0; i < cellules.size(); ++i) {
        const std::string& valeur = cellules[i].csv;
        // Only text columns are guarded, so a figure such as a negative altitude stays a number.
        const bool formule =
            i < colonnes.size() && !colonnes[i].nombre && ouvrirait_une_formule(valeur);
        if (i != 0) {
            t += ';';
        }
        // The apostrophe goes in before quoting, so it ends up inside the quotes.
        t += champ(formule ? '\'' + valeur : valeur);
    }
    t += "\r\n";
    return t;
}

} // namespace conversion::tableau
