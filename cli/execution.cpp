/*
 * Runs one conversion and says how it ended. A refusal goes to the error stream with no report. A
 * report prints the status, then any format warning. An erreur_es prints the failure and names the
 * file that failed.
 */
#include "execution.hpp"

#include "messages.hpp"

namespace cli {

fin_conversion mener_conversion(const conversion_menee& c, flux_issue flux) {
    try {
        issue_conversion issue;
        conversion::sans_manque_de_memoire([&] { issue = c.convertir(); });
        if (const auto* refus = std::get_if<std::string>(&issue)) {
            flux.erreurs << *refus << '\n';
            return {};
        }
        const conversion::rapport& r = std::get<conversion::rapport>(issue);
        flux.etat << c.etat << '\n';
        if (const std::string a = messages::avertissement(r, c.format, c.route); !a.empty()) {
            flux.erreurs << a << '\n';
        }
        return {r};
    } catch (const conversion::erreur_es& e) {
        flux.erreurs << messages::echec_conversion(e, c.route, c.sortie, c.route_elle_meme(e))
                     << '\n';
        return {std::nullopt, e.fichier()};
    }
}

} // namespace cli
