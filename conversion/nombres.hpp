#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace conversion {

// A decimal number at the start of `texte` ("-12.5"), as long as it goes, the rest
// left in `texte`: how the route's numbers are read, in every build.
std::optional<double> lire_decimal(std::string_view& texte);

// Two numbers at the start of `texte`, a comma between them ("45.123456,6.123456"):
// latitude and longitude, when both are there. The route's own coordinates are
// those after character 12 of its POSITION line.
std::optional<std::pair<double, double>> lire_coordonnees(std::string_view texte);

// The text of a decimal number, as a reader that wants the whole text a number
// reads it: an optional sign, digits, an optional point and digits, nothing else.
struct texte_decimal {
    bool negatif = false;
    std::string_view entiers;   // without leading zeros
    std::string_view decimales; // without trailing zeros
};
std::optional<texte_decimal> decimal_entier(std::string_view texte);

// The decimal number at the start of `texte`, as lire_decimal reads it ("-" allowed,
// no "+"): its text, the rest left in `texte`.
std::optional<std::string_view> prefixe_decimal(std::string_view& texte);

// The number an ALTITUDE line gives between its tags ("1234.567</ALTITUDE>" after
// character 12, blanks around it allowed): its text and its value, when it is a
// decimal.
struct nombre_lu {
    std::string_view texte;
    double valeur;
};
std::optional<nombre_lu> altitude_de_ligne(std::string_view ligne);

// Whether two decimal texts are within 5e-7 of each other, decided on their digits,
// never on a binary rounding.
bool a_5e7_pres(const texte_decimal& a, const texte_decimal& b);

} // namespace conversion
