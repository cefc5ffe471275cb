#pragma once

#include "constats.hpp"
#include "observateur_positions.hpp"
#include "rapport.hpp"

#include <cstddef>
#include <memory>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>

namespace conversion {

// What one reading of a route gathers for a format's writer, as an observer of that
// reading; then the writer, once the route has been read.
class collecte : public observateur_positions {
public:
    virtual ~collecte() = default;
    // The whole file; `nom` names the track and `description` describes it, where
    // the format has room for them. A short write is an I/O failure.
    virtual void ecrire(std::streambuf& sortie, std::string_view nom,
                        std::string_view description) const = 0;
    // Points the file holds, and the route's points it leaves out, those the check
    // finds out of place among them.
    virtual std::size_t nb_ecrits() const noexcept = 0;
    virtual std::size_t nb_laisses(const bilan_verification& b) const noexcept = 0;
    // The route's altitudes that it cannot give exactly and leaves out of its points;
    // a format that copies the route's bytes leaves none, the check judges them.
    virtual std::size_t nb_altitudes_laissees(const bilan_verification& b) const noexcept {
        static_cast<void>(b);
        return 0;
    }
};

// One output format: a row of the table below, which every front end walks (the
// CLI's options, usage and help; the page's links and zip entries). A new format is
// its writer, its row and its texts.
struct format_sortie {
    std::string_view nom;       // its name to the page ("gpx")
    std::string_view titre;     // as a hiker names it ("GPX")
    std::string_view extension; // of its files (".gpx")
    std::string_view option;    // the CLI's option that chooses it; none for the default
    std::string_view aide;      // what that option does, in the CLI's help
    std::string_view type_mime; // of its files, as a browser hands them out
    // What the file is for, in a hiker's words: "GPX : pour les téléphones …".
    std::string_view usage;
    // Its numbers are the route's own, every point that it holds exact.
    bool exact;
    std::unique_ptr<collecte> (*collecter)();
    // The words of the warning after a run, empty when there is nothing to say.
    std::string (*avertissement)(const rapport& r);
};

// Every format, the one a run takes by default first.
std::span<const format_sortie> formats();
const format_sortie& format_pcx5();
// The format of that name, or none.
const format_sortie* format_nomme(std::string_view nom);

} // namespace conversion
