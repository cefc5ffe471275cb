/*
 * Builds the table of output formats and the two collectors it hands out. Each collector watches
 * one reading of a route, passing its POSITION and ALTITUDE lines to its own gatherer: a trace for
 * PCX5, points_gpx for GPX. Once the reading ends, it writes the whole file and counts the points
 * written and left out. Each row pairs a format's names, texts and MIME type with a factory for
 * its collector and a function for its warning.
 */
#include "formats.hpp"

#include "ecrire_gpx.hpp"
#include "ecrire_pcx5.hpp"
#include "textes.hpp"
#include "trace.hpp"

#include <array>

namespace conversion {

namespace {

// The PCX5 file's track: every POSITION line the reader takes is a point of it.
class collecte_pcx5 final : public collecte {
public:
    void position(std::string_view ligne) override { t_.position(ligne); }
    void altitude(std::string_view ligne) override { t_.altitude(ligne); }
    // Name and description go unused: the PCX5 writer is given the trace alone.
    void ecrire(std::streambuf& sortie, std::string_view, std::string_view) const override {
        ecrire_pcx5(sortie, t_);
    }
    std::size_t nb_ecrits() const noexcept override { return t_.nb_points(); }
    // The trace counts no points of its own as left out, so only those the check ignored are
    // reported.
    std::size_t nb_laisses(const bilan_verification& b) const noexcept override {
        return b.nb_ignores;
    }

private:
    trace t_;
};

// The GPX file's points, each as the route writes its numbers.
class collecte_gpx final : public collecte {
public:
    void position(std::string_view ligne) override { p_.position(ligne); }
    void altitude(std::string_view ligne) override { p_.altitude(ligne); }
    void ecrire(std::streambuf& sortie, std::string_view nom,
                std::string_view description) const override {
        ecrire_gpx(sortie, p_, nom, description);
    }
    std::size_t nb_ecrits() const noexcept override { return p_.nb_points(); }
    std::size_t nb_laisses(const bilan_verification& b) const noexcept override {
        // The collector's own dropped points add to the check's: 3 from points_gpx and 2 from the
        // check give 5.
        return p_.nb_ignores() + b.nb_ignores;
    }
    std::size_t nb_altitudes_laissees(const bilan_verification& b) const noexcept override {
        return p_.nb_altitudes_laissees() + b.nb_altitudes_ignorees;
    }

private:
    points_gpx p_;
};

template <class C> std::unique_ptr<collecte> creer() {
    return std::make_unique<C>();
}

// PCX5 must stay in row 0: format_pcx5 returns it, and formats() promises the default first.
constexpr std::array<format_sortie, 2> table{{
    {"pcx5",
     "PCX5",
     ".txt",
     {},
     {},
     "text/plain",
     "PCX5 : pour les anciens GPS qui ne lisent que lui.",
     false,
     &creer<collecte_pcx5>,
     &textes::avertissement_pcx5},
    {"gpx", "GPX", ".gpx", "--gpx",
     "écrit un fichier GPX 1.1 au lieu du fichier PCX5 ; ses nombres sont ceux du parcours, "
     "exacts",
     "application/gpx+xml", "GPX : pour les téléphones et les GPS de ces quinze dernières années.",
     true, &creer<collecte_gpx>, &textes::avertissement_gpx},
}};

} // namespace

std::span<const format_sortie> formats() {
    return table;
}

const format_sortie& format_pcx5() {
    return table[0];
}

// Exact, case-sensitive match; an unknown name gives nullptr.
const format_sortie* format_nomme(std::string_view nom) {
    for (const format_sortie& f : table) {
        if (f.nom == nom) {
            return &f;
        }
    }
    return nullptr;
}

} // namespace conversion
