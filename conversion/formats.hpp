#pragma once

#include "observateur_positions.hpp"
#include "rapport.hpp"
#include "verification.hpp"

#include <functional>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>

namespace conversion {

// One output format: a row of the table below. A new format is one writer and one
// row.
struct format_sortie {
    std::string_view nom;       // as the command line names it ("gpx")
    std::string_view extension; // of its files (".gpx")
    // The one reading of the route, the check and `o` beside it, each point gathered
    // as the writer wants it; then vider(), then the writer. Fills the report's
    // points written and left out.
    void (*transcrire)(std::streambuf& route, verification& v, observateur_positions* o,
                       const std::function<void()>& vider, std::streambuf& sortie,
                       std::string_view nom_trace, rapport& r);
    // The words of the warning after a run, empty when there is nothing to say.
    std::string (*avertissement)(const rapport& r);
};

// Every format, the one a run takes by default first.
std::span<const format_sortie> formats();
const format_sortie& format_pcx5();
// The format of that name, or none.
const format_sortie* format_nomme(std::string_view nom);

} // namespace conversion
