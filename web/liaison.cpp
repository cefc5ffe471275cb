// The conversion core for the page: a route's bytes in; out, the route check's
// findings and verdict, its measures and the points to draw, its files in any of the
// formats, and every text the page shows of them, composed by the core. Nothing
// leaves as an exception: a failure comes back as its French text.
//
// The route and the output files live in room the module keeps from one route to
// the next: memory costs most at its first touch, and the page writes a route
// straight into that room as it reads it.
#include "carte_route.hpp"
#include "noms_archive.hpp"
#include "textes_page.hpp"

#include "conversion/erreur_es.hpp"
#include "conversion/formats.hpp"
#include "conversion/lire_rdn.hpp"
#include "conversion/mesures.hpp"
#include "conversion/tableau.hpp"
#include "conversion/textes.hpp"
#include "conversion/verdict.hpp"
#include "conversion/verification.hpp"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

using emscripten::val;
namespace textes = conversion::textes;
namespace tableau = conversion::tableau;

// A typed array of the page's own, holding a copy of `v`.
template <class T> val copie(const std::vector<T>& v) {
    return val(emscripten::typed_memory_view(v.size(), v.data())).call<val>("slice");
}

// Room for the route being read.
struct zone {
    std::unique_ptr<char[]> octets;
    std::size_t capacite = 0;
} entree;

// The last file of each format, its room kept.
std::vector<std::string> sorties(conversion::formats().size());

// The names the batch has given: its cards' titles and its files' in the zip, which
// holds the table and the list of the files it leaves out besides.
constexpr std::string_view nom_tableau = "rdn2pcx5.csv", nom_laisses = "LISEZ-MOI.txt";
web::noms_archive noms = [] {
    web::noms_archive n;
    n.reserver(nom_tableau);
    n.reserver(nom_laisses);
    return n;
}();

// The route's bytes read in place, without a copy.
struct flux_memoire : std::streambuf {
    flux_memoire(char* debut, std::size_t taille) { setg(debut, debut, debut + taille); }
};

// Writes into a string, all of its room used before it grows.
class flux_chaine : public std::streambuf {
public:
    explicit flux_chaine(std::string& octets) : octets_(octets) {
        octets_.resize(octets_.capacity());
        setp(octets_.data(), octets_.data() + octets_.size());
    }
    std::string_view ecrits() const {
        return {pbase(), static_cast<std::size_t>(pptr() - pbase())};
    }

protected:
    int_type overflow(int_type c) override {
        const auto ecrits = pptr() - pbase();
        octets_.resize(std::max<std::size_t>(2 * octets_.size(), 1 << 16));
        setp(octets_.data(), octets_.data() + octets_.size());
        pbump(static_cast<int>(ecrits)); // the module's memory stays under 2 GB
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

private:
    std::string& octets_;
};

// The check's findings as the page lists them, the first `nombre` composed ("ligne
// 12 : point 3 : …"), with the point each is about (0 for a tag out of place); the
// others counted. Each inexact point is marked for the drawing.
class constats_page final : public conversion::observateur_constats {
public:
    constats_page(std::size_t nombre, conversion::mesure_route& mesure)
        : nombre_(nombre), mesure_(mesure) {}

    void constater(const conversion::constat& c) override {
        if (c.quoi == conversion::constat::genre::inexact) {
            mesure_.marquer_inexact(c.point);
        }
        if (total_++ >= nombre_) {
            return;
        }
        using genre = conversion::constat::genre;
        points_.push_back(c.quoi == genre::ignore || c.quoi == genre::etapes ||
                                  c.quoi == genre::etapes_illisible ||
                                  c.quoi == genre::altitude_ignoree
                              ? 0.0
                              : static_cast<double>(c.point));
        lignes_.append("ligne ").append(std::to_string(c.ligne)).append(" : ");
        lignes_.append(textes::constat(c)).append(1, '\n');
    }

    val donnees() const {
        val d = val::object();
        d.set("points", copie(points_));
        d.set("lignes", lignes_);
        d.set("total", static_cast<double>(total_));
        d.set("en_cause",
              textes::nombre_de(total_, "point", textes::chiffres::groupes) + " en cause");
        d.set("autres",
              total_ > points_.size()
                  ? "et " + textes::entier(total_ - points_.size(), textes::chiffres::groupes) +
                        " autres"
                  : std::string());
        return d;
    }

private:
    std::size_t nombre_, total_ = 0;
    conversion::mesure_route& mesure_;
    std::vector<double> points_;
    std::string lignes_; // one a line
};

// What the page says when the module cannot have the memory a route needs.
constexpr const char* sans_memoire =
    "Mémoire insuffisante : la route est trop grande pour ce navigateur.";

// A name from a file found anywhere inside a text of the page's, isolated from it
// (Unicode's first-strong isolate): a right-to-left mark in it ("‮") turns
// nothing around it.
std::string isole(std::string_view nom) {
    return "\u2068" + std::string(nom) + "\u2069";
}

// A route's path as chosen on the page ("Alpes/lac.rdn"): its folder and its name.
std::pair<std::string, std::string> dossier_et_nom(const std::string& chemin) {
    const std::size_t barre = chemin.rfind('/');
    if (barre == std::string::npos) {
        return {std::string(), chemin};
    }
    return {chemin.substr(0, barre), chemin.substr(barre + 1)};
}

// The table's row of a route: its cells as the page shows them, their values to
// sort by, and its line of the CSV file.
val ligne_de(const tableau::route& r) {
    const std::vector<tableau::cellule> cellules = tableau::ligne(r);
    val pages = val::array(), valeurs = val::array();
    for (const tableau::cellule& c : cellules) {
        pages.call<void>("push", c.page);
        valeurs.call<void>("push", c.valeur);
    }
    val l = val::object();
    l.set("cellules", pages);
    l.set("valeurs", valeurs);
    l.set("csv", tableau::ligne_csv(cellules));
    l.set("verdict", std::string(conversion::identifiant(r.verdict)));
    return l;
}

// A route that could not be converted: its text, what the live region says of it,
// and its row.
val echec_de(const std::string& chemin, const std::string& texte) {
    const auto [dossier, nom] = dossier_et_nom(chemin);
    const std::string titre = noms.titre(chemin);
    val resultat = val::object();
    resultat.set("titre", titre);
    resultat.set("erreur", texte);
    resultat.set("annonce", isole(titre) + " : " + texte);
    resultat.set("ligne",
                 ligne_de({nom, dossier, conversion::verdict::illisible, nullptr, nullptr, {}}));
    return resultat;
}

val echec(const conversion::erreur_es& e, const std::string& chemin) {
    return echec_de(chemin, e.code() == ENOMEM ? std::string(sans_memoire)
                                               : conversion::texte_affiche(e.what()));
}

// { zone }: the room for a route of `taille` bytes, for the page to write it in,
// valid until the next call into the module; { erreur } when there is none.
val zone_entree(double taille) {
    val resultat = val::object();
    try {
        if (!(taille >= 0 &&
              taille <= static_cast<double>(std::numeric_limits<std::size_t>::max()))) {
            throw std::bad_alloc();
        }
        const auto n = static_cast<std::size_t>(taille);
        if (n > entree.capacite) {
            entree.octets.reset();
            entree.capacite = 0;
            entree.octets.reset(new char[n]);
            entree.capacite = n;
        }
        resultat.set("zone", val(emscripten::typed_memory_view(
                                 n, reinterpret_cast<std::uint8_t*>(entree.octets.get()))));
    } catch (const std::bad_alloc&) {
        resultat.set("erreur", std::string(sans_memoire)); // a C string goes as Latin-1
    }
    return resultat;
}

// A view of bytes the module keeps, valid until the next call into it.
val vue(std::string_view octets) {
    return val(emscripten::typed_memory_view(octets.size(),
                                             reinterpret_cast<const std::uint8_t*>(octets.data())));
}

// The route in the first `taille` bytes of the room, chosen on the page as `chemin`:
// read once, the check, the measures and every format's collection beside it; each
// collection is kept for a writer when `garder`.
struct lecture {
    conversion::verification v;
    std::vector<std::unique_ptr<conversion::collecte>> collectes;
    std::string description;

    lecture(std::size_t taille, conversion::observateur_constats* constats,
            conversion::observateur_positions* mesure)
        : v(constats) {
        flux_memoire route(entree.octets.get(), std::min(taille, entree.capacite));
        conversion::observateurs tous{mesure};
        for (const conversion::format_sortie& f : conversion::formats()) {
            collectes.push_back(f.collecter());
            tous.ajouter(collectes.back().get());
        }
        conversion::lire_rdn(route, nullptr, &v, &tous);
        description = v.informations().description();
    }
};

// Reads the route: what its card, its drawing and its row of the table show. At most
// about `points_dessines` points to draw, besides the inexact ones up to `marques`;
// the first `constats_listes` findings. A trial run (`essai`) takes no name of the
// batch's.
val analyser_zone(std::size_t taille, std::string chemin, std::size_t points_dessines,
                  std::size_t marques, std::size_t constats_listes, bool essai) {
    val resultat = val::object();
    try {
        conversion::sans_manque_de_memoire([&] {
            const auto [dossier, nom] = dossier_et_nom(chemin);
            conversion::mesure_route mesure(true);
            constats_page constats(constats_listes, mesure);
            const lecture l(taille, &constats, &mesure);
            mesure.terminer();
            const conversion::bilan_verification& b = l.v.bilan();
            const conversion::mesures& m = mesure.mesures();
            std::vector<std::pair<std::size_t, std::size_t>> tenus;
            for (const auto& c : l.collectes) {
                tenus.emplace_back(c->nb_ecrits(), c->nb_altitudes_laissees(b));
            }
            const web::carte_route carte = web::carte_de(b, tenus);
            web::noms_archive pour_essai;
            web::noms_archive& n = essai ? pour_essai : noms;
            const std::string titre = n.titre(chemin);
            resultat.set("titre", titre);
            resultat.set("verdict", std::string(conversion::identifiant(carte.verdict)));
            resultat.set("nb_points", static_cast<double>(b.nb_points));
            resultat.set("nb_inexacts", static_cast<double>(b.nb_inexacts));
            resultat.set("nb_ignores", static_cast<double>(b.nb_ignores));
            resultat.set("nb_sans_altitude", static_cast<double>(b.nb_sans_altitude));
            resultat.set("complet", b.complet());
            resultat.set("description", l.description);
            resultat.set("constats", constats.donnees());
            val mesures = val::object();
            mesures.set("distance_km", m.distance_km);
            mesures.set("d_plus", m.d_plus);
            mesures.set("d_moins", m.d_moins);
            mesures.set("altitude_min", m.altitude_min);
            mesures.set("altitude_max", m.altitude_max);
            mesures.set("minutes_marche", m.minutes_marche);
            mesures.set("sommet", static_cast<double>(m.sommet.point));
            mesures.set("point_bas", static_cast<double>(m.point_bas.point));
            resultat.set("mesures", mesures);
            std::vector<std::uint8_t> inexacts;
            resultat.set("points", copie(mesure.gardes(points_dessines, marques, inexacts)));
            resultat.set("inexacts", copie(inexacts));
            val offerts = val::array();
            for (const web::fichier_route& f : carte.offerts) {
                // Its name in the zip, and as the card's link downloads it.
                const std::string entree =
                    n.entree(dossier, textes::nom_sortie(nom, f.format->extension));
                const std::string fichier = entree.substr(entree.rfind('/') + 1);
                val o = val::object();
                o.set("format", std::string(f.format->nom));
                o.set("nom", fichier);
                o.set("entree", entree);
                o.set("type", std::string(f.format->type_mime));
                o.set("deconseille", f.deconseille);
                o.set("nb_points", static_cast<double>(f.nb_points));
                o.set("lien", "Télécharger " + isole(fichier));
                o.set("preparation", "Préparation de " + isole(fichier) + "…");
                offerts.call<void>("push", o);
            }
            resultat.set("offerts", offerts);
            resultat.set("ligne", ligne_de({nom, dossier, carte.verdict, &b, &m, l.description}));

            const web::textes_mesures tm = web::textes_de(m);
            const std::string bilan = textes::bilan(b, textes::chiffres::groupes);
            val t = val::object();
            t.set("bilan", bilan);
            t.set("annonce", isole(titre) + " : " + bilan);
            t.set("explication", carte.explication);
            t.set("fichiers", carte.fichiers);
            t.set("legende", tm.legende);
            t.set("marche", tm.marche);
            t.set("calcul", tm.calcul);
            t.set("sommet", tm.sommet);
            t.set("point_bas", tm.point_bas);
            t.set("titre_profil",
                  "Profil d'altitude sur " +
                      textes::decimal(std::isfinite(m.distance_km) ? m.distance_km : 0, 1,
                                      textes::chiffres::groupes) +
                      " km");
            t.set("curseur", "Point du profil de " + isole(titre));
            t.set("titre_trace",
                  b.nb_inexacts > marques
                      ? "Trace de la route, toute en cause : " +
                            textes::nombre_de(b.nb_inexacts, "point", textes::chiffres::groupes) +
                            " inexacts"
                  : b.nb_inexacts > 0 ? "Trace de la route, les points inexacts marqués d'un "
                                        "triangle"
                                      : "Trace de la route");
            resultat.set("textes", t);
        });
    } catch (const conversion::erreur_es& e) {
        resultat = echec(e, chemin);
    }
    return resultat;
}

// The route's files in the formats named (["gpx", "pcx5"]), from one reading of the
// first `taille` bytes of the room: { fichiers: [{ format, octets }] }, each a view
// valid until the next call into the module.
val ecrire_zone(std::size_t taille, std::string chemin, val noms) {
    val resultat = val::object();
    try {
        conversion::sans_manque_de_memoire([&] {
            const lecture l(taille, nullptr, nullptr);
            const std::string trace = textes::nom_trace(dossier_et_nom(chemin).second);
            const auto formats = conversion::formats();
            val fichiers = val::array();
            const auto n = noms["length"].as<std::size_t>();
            for (std::size_t k = 0; k < n; ++k) {
                const std::string nom = noms[k].as<std::string>();
                for (std::size_t i = 0; i < formats.size(); ++i) {
                    if (formats[i].nom == nom) {
                        sorties[i].clear();
                        flux_chaine sortie(sorties[i]);
                        l.collectes[i]->ecrire(sortie, trace, l.description);
                        val f = val::object();
                        f.set("format", nom);
                        f.set("octets", vue(sortie.ecrits()));
                        fichiers.call<void>("push", f);
                    }
                }
            }
            resultat.set("fichiers", fichiers);
        });
    } catch (const conversion::erreur_es& e) {
        resultat = echec(e, chemin);
    }
    return resultat;
}

// A route the page could not read (`element`: an entry of a folder).
val echec_lecture(std::string chemin, bool element) {
    for (const auto& [cle, texte] : web::textes_page::fixes()) {
        if (cle == (element ? "element_illisible" : "illisible")) {
            return echec_de(chemin, std::string(texte));
        }
    }
    return echec_de(chemin, {});
}

// A route that could not be converted, for the reason given.
val echec_route(std::string chemin, std::string texte) {
    return echec_de(chemin, texte);
}

// What is said once a batch is done, from its routes' verdicts ("exacte", …).
std::string resume(val identifiants) {
    conversion::comptes_verdicts comptes{};
    const auto n = identifiants["length"].as<std::size_t>();
    for (std::size_t k = 0; k < n; ++k) {
        const std::string id = identifiants[k].as<std::string>();
        for (std::size_t i = 0; i < conversion::verdicts.size(); ++i) {
            if (conversion::identifiant(conversion::verdicts[i]) == id) {
                ++comptes[i];
            }
        }
    }
    return conversion::resume(comptes);
}

// Everything the page needs before any route: its fixed texts, the verdicts and
// their filters, the table's columns and the CSV file's first bytes, the formats.
val constantes() {
    val c = val::object();
    val fixes = val::object();
    for (const auto& [cle, texte] : web::textes_page::fixes()) {
        fixes.set(std::string(cle), std::string(texte));
    }
    c.set("textes", fixes);
    val verdicts = val::array();
    for (const conversion::verdict v : conversion::verdicts) {
        // A batch of the CLI's alone converts a route into a file that may fail.
        if (v == conversion::verdict::non_convertie) {
            continue;
        }
        val o = val::object();
        o.set("id", std::string(conversion::identifiant(v)));
        o.set("mots", std::string(conversion::mots(v)));
        o.set("filtre", std::string(conversion::filtre(v)));
        verdicts.call<void>("push", o);
    }
    c.set("verdicts", verdicts);
    val colonnes = val::array();
    for (const tableau::colonne& k : tableau::colonnes) {
        val o = val::object();
        o.set("cle", std::string(k.cle));
        o.set("titre", std::string(k.titre));
        o.set("nombre", k.nombre);
        colonnes.call<void>("push", o);
    }
    c.set("colonnes", colonnes);
    // The mark alone: a longer text that begins with it loses it on its way to the page.
    c.set("marque_csv", std::string(tableau::marque_utf8));
    c.set("titres_csv", tableau::titres_csv());
    val formats = val::array();
    for (const conversion::format_sortie& f : conversion::formats()) {
        val o = val::object();
        o.set("nom", std::string(f.nom));
        o.set("extension", std::string(f.extension));
        o.set("type", std::string(f.type_mime));
        formats.call<void>("push", o);
    }
    c.set("formats", formats);
    c.set("nom_tableau", std::string(nom_tableau));
    c.set("nom_laisses", std::string(nom_laisses));
    return c;
}

std::string fichiers_ignores(std::size_t n) {
    return web::textes_page::fichiers_ignores(n);
}

std::string routes_sur(std::size_t vues, std::size_t total) {
    return web::textes_page::routes_sur(vues, total);
}

std::string archive_prete(std::size_t routes, std::string nom, std::size_t non_relues) {
    return web::textes_page::archive_prete(routes, nom, non_relues, nom_laisses);
}

// The zip's list of the files it leaves out, from [[entree, raison], …]: those whose
// card says not to use them, then those whose route could not be read again.
web::textes_page::fichiers_laisses paires(val liste) {
    web::textes_page::fichiers_laisses l;
    const auto n = liste["length"].as<std::size_t>();
    for (std::size_t k = 0; k < n; ++k) {
        l.emplace_back(liste[k][0].as<std::string>(), liste[k][1].as<std::string>());
    }
    return l;
}

std::string laisses(val deconseilles, val non_relus) {
    return web::textes_page::laisses_hors_archive(paires(deconseilles), paires(non_relus));
}

} // namespace

EMSCRIPTEN_BINDINGS(rdn2pcx5) {
    emscripten::function("constantes", &constantes);
    emscripten::function("zone_entree", &zone_entree);
    emscripten::function("analyser_zone", &analyser_zone);
    emscripten::function("ecrire_zone", &ecrire_zone);
    emscripten::function("echec_lecture", &echec_lecture);
    emscripten::function("echec_route", &echec_route);
    emscripten::function("resume", &resume);
    emscripten::function("fichiers_ignores", &fichiers_ignores);
    emscripten::function("routes_sur", &routes_sur);
    emscripten::function("archive_prete", &archive_prete);
    emscripten::function("laisses", &laisses);
}
