// The conversion core for the page: a route's bytes in; out, the PCX5 or GPX bytes,
// the route check's findings, the points to draw, and every text the page shows of
// them, composed by the core. Nothing leaves as an exception: a failure comes back as
// its French text.
//
// The route and the output files live in room the module keeps from one route to
// the next: memory costs most at its first touch, and the page writes a route
// straight into that room as it reads it.
#include "carte_route.hpp"
#include "profil_route.hpp"

#include "conversion/convertir.hpp"
#include "conversion/ecrire_gpx.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/formats.hpp"
#include "conversion/textes.hpp"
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

// A typed array of the page's own, holding a copy of `v`.
template <class T> val copie(const std::vector<T>& v) {
    return val(emscripten::typed_memory_view(v.size(), v.data())).call<val>("slice");
}

// Room for the route being read.
struct zone {
    std::unique_ptr<char[]> octets;
    std::size_t capacite = 0;
} entree;

// The last output file of each format, its room kept.
std::string sortie_pcx5, sortie_gpx;

// The route's bytes read in place, without a copy: an input like any other.
class source_memoire final : public conversion::source_route {
public:
    source_memoire(char* debut, std::size_t taille) : flux_(debut, taille) {}
    std::streambuf& flux() noexcept override { return flux_; }
    void fermer() override {}

private:
    struct flux_memoire : std::streambuf {
        flux_memoire(char* debut, std::size_t taille) { setg(debut, debut, debut + taille); }
    } flux_;
};

// Writes into a string, all of its room used before it grows.
class cible_memoire final : public conversion::cible_sortie {
public:
    explicit cible_memoire(std::string& octets) : flux_(octets) {}
    std::streambuf& flux() noexcept override { return flux_; }
    void tronquer() override {}
    void fermer() override {}
    std::string_view ecrits() const { return flux_.ecrits(); }

private:
    class flux_memoire : public std::streambuf {
    public:
        explicit flux_memoire(std::string& octets) : octets_(octets) {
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
    } flux_;
};

// The check's findings as the page lists them, the first `nombre` composed ("ligne
// 12 : point 3 : …"), with the point each is about (0 for a tag out of place); the
// others counted. Over every inexact point, the farthest a GPS would put one, and
// each one marked for the drawing.
class constats_page final : public conversion::observateur_constats {
public:
    constats_page(std::size_t nombre, web::profil_route& profil)
        : nombre_(nombre), profil_(profil) {}

    void constater(const conversion::constat& c) override {
        if (c.quoi == conversion::constat::genre::inexact) {
            profil_.marquer_inexact(c.point);
            if (std::isfinite(c.ecart_km)) {
                ecart_max_km_ =
                    std::isfinite(ecart_max_km_) ? std::max(ecart_max_km_, c.ecart_km) : c.ecart_km;
            }
        }
        if (total_++ >= nombre_) {
            return;
        }
        points_.push_back(c.quoi == conversion::constat::genre::ignore ||
                                  c.quoi == conversion::constat::genre::etapes
                              ? 0.0
                              : static_cast<double>(c.point));
        lignes_.append("ligne ").append(std::to_string(c.ligne)).append(" : ");
        lignes_.append(textes::constat(c)).append(1, '\n');
    }

    double ecart_max_km() const noexcept { return ecart_max_km_; }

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
    web::profil_route& profil_;
    std::vector<double> points_;
    std::string lignes_; // one a line
    double ecart_max_km_ = NAN;
};

// What the page says when the module cannot have the memory a route needs.
constexpr const char* sans_memoire =
    "Mémoire insuffisante : la route est trop grande pour ce navigateur.";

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

// What the page says when a route cannot be converted.
val echec(const conversion::erreur_es& e) {
    val resultat = val::object();
    resultat.set("erreur", e.code() == ENOMEM ? std::string(sans_memoire)
                                              : conversion::texte_affiche(e.what()));
    return resultat;
}

// The GPX file of the first `taille` bytes of the room, a route named `nom_fichier`,
// as a view.
val gpx_zone(std::size_t taille, std::string nom_fichier) {
    val resultat = val::object();
    try {
        conversion::sans_manque_de_memoire([&] {
            source_memoire route(entree.octets.get(), std::min(taille, entree.capacite));
            cible_memoire sortie(sortie_gpx);
            const conversion::rapport r = conversion::convertir(
                route, sortie, *conversion::format_nomme("gpx"), textes::nom_trace(nom_fichier));
            resultat.set("gpx", vue(sortie.ecrits()));
            resultat.set("nb_points", static_cast<double>(r.nb_ecrits));
            resultat.set("avertissement", conversion::format_nomme("gpx")->avertissement(r));
        });
    } catch (const conversion::erreur_es& e) {
        resultat = echec(e);
    }
    return resultat;
}

// Converts the first `taille` bytes of the room, a route named `nom_fichier`. The
// PCX5 bytes come as a view; at most about `points_dessines` points to draw, besides
// the inexact ones up to `marques`; the first `constats_listes` findings.
val convertir_zone(std::size_t taille, std::string nom_fichier, std::size_t points_dessines,
                   std::size_t marques, std::size_t constats_listes) {
    val resultat = val::object();
    try {
        conversion::sans_manque_de_memoire([&] {
            source_memoire route(entree.octets.get(), std::min(taille, entree.capacite));
            cible_memoire sortie(sortie_pcx5);
            web::profil_route profil;
            // What the GPX file would hold, for the page to say it before it is made.
            conversion::points_gpx points_gpx;
            conversion::deux_observateurs observateurs(profil, &points_gpx);
            constats_page constats(constats_listes, profil);
            const conversion::format_sortie& pcx5 = conversion::format_pcx5();
            const conversion::rapport r =
                conversion::convertir(route, sortie, pcx5, {}, &constats, &observateurs);
            profil.terminer();
            const conversion::bilan_verification& b = r.bilan;
            resultat.set("pcx5", vue(sortie.ecrits()));
            resultat.set("nb_points", static_cast<double>(b.nb_points));
            resultat.set("nb_inexacts", static_cast<double>(b.nb_inexacts));
            resultat.set("nb_ignores", static_cast<double>(b.nb_ignores));
            resultat.set("nb_sans_altitude", static_cast<double>(b.nb_sans_altitude));
            resultat.set("exact", b.exact() && !b.sans_position());
            resultat.set("sans_position", b.sans_position());
            resultat.set("complet", b.complet());
            resultat.set("description", r.description);
            resultat.set("constats", constats.donnees());
            resultat.set("distance_km", profil.distance_km());
            resultat.set("d_plus", profil.d_plus());
            resultat.set("d_moins", profil.d_moins());
            resultat.set("altitude_min", profil.altitude_min());
            resultat.set("altitude_max", profil.altitude_max());
            std::vector<std::uint8_t> inexacts;
            resultat.set("points", copie(profil.gardes(points_dessines, marques, inexacts)));
            resultat.set("inexacts", copie(inexacts));
            val t = val::object();
            t.set("bilan", textes::bilan(b, textes::chiffres::groupes));
            t.set("avertissement", pcx5.avertissement(r));
            const web::textes_route carte =
                web::textes_de({b, r.nb_ecrits, points_gpx.nb_points(), constats.ecart_max_km()});
            resultat.set("verdict", carte.verdict);
            resultat.set("pcx5_deconseille", carte.pcx5_deconseille);
            resultat.set("nb_gpx", static_cast<double>(points_gpx.nb_points()));
            t.set("explication", carte.explication);
            t.set("fichiers", carte.fichiers);
            t.set("verdict", carte.verdict_mots);
            t.set("sortie", textes::nom_sortie(nom_fichier, pcx5.extension));
            t.set("sortie_gpx",
                  textes::nom_sortie(nom_fichier, conversion::format_nomme("gpx")->extension));
            resultat.set("textes", t);
        });
    } catch (const conversion::erreur_es& e) {
        resultat = echec(e);
    }
    return resultat;
}

} // namespace

EMSCRIPTEN_BINDINGS(rdn2pcx5) {
    emscripten::function("zone_entree", &zone_entree);
    emscripten::function("convertir_zone", &convertir_zone);
    emscripten::function("gpx_zone", &gpx_zone);
}
