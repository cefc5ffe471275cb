#include "execution.hpp"

#include "messages.hpp"

#include "conversion/textes.hpp"

namespace cli {

int mener_conversion(const nom_fichier& route, const nom_fichier& sortie,
                     const conversion::format_sortie& format,
                     const std::function<issue_conversion()>& convertir,
                     const std::function<std::string(std::string_view)>& ligne_etat,
                     std::ostream& etat, std::ostream& erreurs,
                     const std::function<bool(const conversion::erreur_es&)>& route_elle_meme) {
    try {
        issue_conversion issue;
        conversion::sans_manque_de_memoire([&] { issue = convertir(); });
        if (const auto* refus = std::get_if<std::string>(&issue)) {
            erreurs << *refus << '\n';
            return 1;
        }
        const conversion::rapport& r = std::get<conversion::rapport>(issue);
        etat << ligne_etat(conversion::textes::termine) << '\n';
        if (const std::string a = messages::avertissement(r, format, route); !a.empty()) {
            erreurs << a << '\n';
        }
        return 0;
    } catch (const conversion::erreur_es& e) {
        erreurs << messages::echec_conversion(e, route, sortie, route_elle_meme(e)) << '\n';
        return 1;
    }
}

} // namespace cli
