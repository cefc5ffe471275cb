/*
 * Writes the CSV table of a batch's routes to a named file or to the standard output, and refuses
 * a file that is itself one of the routes. ouvrir must succeed before ajouter does anything.
 * ajouter turns each route into a row; rows of unread routes wait in memory until the first read
 * route empties the file and writes the header, the waiting rows and its own row. fermer gives the
 * exit code, and any failure stops every later write.
 */
#include "sortie_tableau.hpp"

#include "messages.hpp"

#include "conversion/erreur_es.hpp"

#include <cerrno>

namespace cli {

sortie_tableau::sortie_tableau(const nom_fichier& nom, std::ostream& erreurs)
    : nom_(nom), erreurs_(erreurs) {}

bool sortie_tableau::ouvrir(
    const std::function<const std::string*(const conversion::identite_fichier&)>& route_de) {
    try {
        conversion::sans_manque_de_memoire([&] {
            // The standard output's bytes as they are, as a PCX5 file's: never a route,
            // which the command has made sure of.
            using conversion::fichier_ecriture;
            // Any other name is opened for writing without being emptied here, so an existing
            // table is untouched until a route is read.
            fichier_.reset(nom_.standard()
                               ? new fichier_ecriture(fichier_ecriture::sortie_standard())
                               : new fichier_ecriture(nom_.chemin()));
        });
    } catch (const conversion::erreur_es& e) {
        erreurs_ << messages::echec_tableau(e, nom_) << '\n';
        return false;
    }
    const auto& d = fichier_->fichier().description();
    // Without a description there is no identity to compare, so the output is kept as it is.
    if (d) {
        if (const std::string* r = route_de(d->identite)) {
            erreurs_ << messages::sortie_est_une_route(nom_.texte(), *r) << '\n';
            // With the file released, ajouter and fermer have nothing left to write.
            fichier_.reset();
            return false;
        }
    }
    return true;
}

void sortie_tableau::echouer(const conversion::erreur_es& e) {
    echec_ = true;
    erreurs_ << messages::echec_tableau(e, nom_) << '\n';
}

void sortie_tableau::ecrire(const std::string& octets) {
    std::streambuf& flux = fichier_->flux();
    const auto n = static_cast<std::streamsize>(octets.size());
    // A short write is raised as EIO; the sync after each row pushes it out at once, so a stopped
    // batch keeps the rows of the routes already done.
    if (flux.sputn(octets.data(), n) != n) {
        throw conversion::erreur_es(EIO, conversion::genre_echec::autre,
                                    conversion::fichier_concerne::sortie);
    }
    flux.pubsync();
}

void sortie_tableau::ajouter(const conversion::tableau::route& r) {
    // After a failure, which has already been reported once, every later row is dropped.
    if (echec_ || !fichier_) {
        return;
    }
    try {
        conversion::sans_manque_de_memoire([&] {
            std::string octets = conversion::tableau::ligne_csv(conversion::tableau::ligne(r));
            // A null bilan marks a route that was never read, as route_sans_figures builds it.
            if (!commence_ && r.bilan == nullptr) {
                // No route read yet: an existing file keeps its bytes meanwhile.
                en_attente_ += octets;
                return;
            }
            if (!commence_) {
                commence_ = true;
                if (fichier_) {
                    fichier_->tronquer();
                }
                // For example, two unread routes and then a read one give the header, the two held
                // rows and this row, in one write.
                octets = conversion::tableau::entete_csv() + en_attente_ + octets;
                en_attente_.clear();
            }
            ecrire(octets);
        });
    } catch (const conversion::erreur_es& e) {
        echouer(e);
    }
}

int sortie_tableau::fermer() {
    // Without a route read, a file that was there keeps its bytes, and one this run
    // made goes; the standard output has the rows all the same.
    if (fichier_ && !commence_ && nom_.standard() && !echec_) {
        try {
            commence_ = true;
            ecrire(conversion::tableau::entete_csv() + en_attente_);
        } catch (const conversion::erreur_es& e) {
            echouer(e);
        }
    }
    // An explicit close lets a late error set the exit code; a file never started is only
    // released.
    if (fichier_ && commence_ && !echec_) {
        try {
            fichier_->fermer();
        } catch (const conversion::erreur_es& e) {
            echouer(e);
        }
    }
    fichier_.reset();
    return echec_ ? 1 : 0;
}

nom_de_ligne::nom_de_ligne(const nom_fichier& route) {
    if (route.standard()) {
        nom = "(entrée standard)";
        return;
    }
    nom = route.nom();
    dossier = messages::texte(route.chemin().parent_path());
}

conversion::tableau::route route_lue(const nom_de_ligne& n, const conversion::bilan_verification& b,
                                     const conversion::mesures& m, const std::string& description) {
    // The row keeps the addresses of b and m, so both must outlive it.
    return {n.nom, n.dossier, conversion::verdict_de(b), &b, &m, description};
}

conversion::tableau::route route_sans_figures(const nom_de_ligne& n, conversion::verdict v) {
    return {n.nom, n.dossier, v, nullptr, nullptr, {}};
}

} // namespace cli
