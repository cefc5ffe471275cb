#pragma once

#include <optional>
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

} // namespace conversion
