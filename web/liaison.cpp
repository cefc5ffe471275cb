// The conversion core for the page: a route's bytes in, the PCX5 bytes, the route
// check's lines and the points to draw out. Nothing leaves as an exception: a
// failure comes back as its French text.
//
// The route and the PCX5 file live in room the module keeps from one route to the
// next: memory costs most at its first touch, and the page writes a route straight
// into that room as it reads it.
#include "conversion/ecrire_gpx.hpp"
#include "conversion/ecrire_pcx5.hpp"
#include "conversion/erreur_es.hpp"
#include "conversion/lire_rdn.hpp"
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

// A typed array of the page's own, holding a copy of `v`.
template <class T> val copie(const std::vector<T>& v) {
    return val(emscripten::typed_memory_view(v.size(), v.data())).call<val>("slice");
}

// Room for the route being read.
struct zone {
    std::unique_ptr<char[]> octets;
    std::size_t capacite = 0;
} entree;

// The last PCX5 and GPX files, their room kept.
std::string sortie_pcx5, sortie_gpx;

// The route's bytes read in place, without a copy.
struct source_memoire : std::streambuf {
    source_memoire(char* debut, std::size_t taille) { setg(debut, debut, debut + taille); }
};

// Writes into a string, all of its room used before it grows.
class sortie_memoire : public std::streambuf {
public:
    explicit sortie_memoire(std::string& octets) : octets_(octets) {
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

// The altitude text read as a number, when it is one; a short number brings the
// start of its closing tag into the text ("12.000</").
double altitude_lue(std::string_view texte) {
    texte = texte.substr(0, texte.find('<'));
    while (!texte.empty() && texte.front() == ' ') {
        texte.remove_prefix(1);
    }
    const std::optional<double> v = conversion::lire_decimal(texte);
    while (!texte.empty() && texte.front() == ' ') {
        texte.remove_prefix(1);
    }
    return v && texte.empty() ? *v : NAN;
}

// The route's latitude and longitude, when it gives both.
struct coordonnees {
    double latitude = NAN;
    double longitude = NAN;
};

// The check's first `nombre` findings as the page shows them: for each its kind (1
// inexact, 2 ignored, 3 without altitude), the point and the line, and for an
// inexact one the route's coordinates and the track line's, one text a line; the
// others counted.
class constats_page final : public conversion::observateur_constats {
public:
    explicit constats_page(std::size_t nombre) : nombre_(nombre) {}

    void constater(const conversion::constat& c) override {
        if (c.quoi == conversion::constat::genre::inexact) {
            dernier_inexact_ = c.point;
        }
        if (total_++ >= nombre_) {
            return;
        }
        genres_.push_back(c.quoi == conversion::constat::genre::inexact  ? 1
                          : c.quoi == conversion::constat::genre::ignore ? 2
                                                                         : 3);
        numeros_.insert(numeros_.end(),
                        {static_cast<double>(c.point), static_cast<double>(c.ligne)});
        textes_.append(c.route).append(1, '\n').append(c.pcx5).append(1, '\n');
    }

    // The number of the last point found inexact, 0 before any.
    std::size_t dernier_inexact() const noexcept { return dernier_inexact_; }

    val donnees() const {
        val d = val::object();
        d.set("genres", copie(genres_));
        d.set("numeros", copie(numeros_));
        d.set("textes", textes_);
        d.set("total", static_cast<double>(total_));
        return d;
    }

private:
    std::size_t nombre_, total_ = 0, dernier_inexact_ = 0;
    std::vector<std::uint8_t> genres_;
    std::vector<double> numeros_; // point, line
    std::string textes_;
};

// A regular line's two numbers, read from the fixed columns forme_reguliere has
// vouched for: nearly every line of a route, read so for the distance walked.
coordonnees regulieres(std::string_view ligne) {
    const char* p = ligne.data();
    auto chiffres = [p](std::size_t debut, std::size_t n) {
        double v = 0;
        for (std::size_t i = debut; i < debut + n; ++i) {
            v = v * 10 + (p[i] - '0');
        }
        return v;
    };
    const bool ouest = p[22] == '-';
    const std::size_t l = ouest ? 23 : 22;
    const double latitude = (chiffres(12, 2) * 1e6 + chiffres(15, 6)) / 1e6;
    const double longitude = (chiffres(l, 1) * 1e6 + chiffres(l + 2, 6)) / 1e6;
    return {latitude, ouest ? -longitude : longitude};
}

// The points to draw, read when they are chosen: nearly every POSITION line has the
// regular layout, whose columns in the track hold its two numbers whole and keep
// them, so only the others are looked at during the reading. Over every point, the
// distance walked and the sums of rises and falls.
class points_dessin : public conversion::observateur_positions {
public:
    // Shown each line after the check, whose findings say which points are inexact.
    explicit points_dessin(const constats_page& constats) : constats_(constats) {}

    void position(std::string_view ligne) override {
        finir_point();
        ++nb_points_;
        coordonnees c;
        if (conversion::forme_reguliere(ligne)) [[likely]] {
            c = regulieres(ligne);
        } else {
            // The check has just judged this line: it is kept with its verdict, so
            // that the drawing marks it.
            c = lues(conversion::lire_coordonnees(conversion::caracteres(ligne, 13, ligne.size())));
            autres_.push_back({nb_points_, c, constats_.dernier_inexact() == nb_points_});
        }
        if (std::isfinite(c.latitude) && std::isfinite(c.longitude)) {
            if (std::isfinite(precedent_.latitude)) {
                distance_km_ += pas_km(precedent_, c);
            }
            precedent_ = c;
        }
        distances_.push_back(static_cast<float>(distance_km_));
    }
    void altitude(std::string_view ligne) override {
        const auto nombre = conversion::altitude_de_ligne(ligne);
        altitude_ = nombre ? nombre->valeur : NAN;
    }

    // Once the route has been read: its last point counted.
    void terminer() { finir_point(); }
    double distance_km() const noexcept { return distance_km_; }
    double d_plus() const noexcept { return d_plus_; }
    double d_moins() const noexcept { return d_moins_; }

    // Every pas-th point, the last and every inexact one, about `nombre` at most
    // besides the inexact ones: for each its number from 1, latitude, longitude,
    // altitude (NaN where the route gives no number) and distance from the start, and
    // in `inexacts` 1 for an inexact one.
    // Past `marques` inexact points, they are thinned as the others are: the page then
    // draws the whole track as in question.
    val gardes(const conversion::trace& t, std::size_t nombre, std::size_t nb_inexacts,
               std::size_t marques_max, val& inexacts) const {
        const std::size_t n = t.nb_points();
        const bool marquer = nb_inexacts <= marques_max;
        const std::size_t pas =
            std::max<std::size_t>(1, (n + nombre - 1) / std::max<std::size_t>(nombre, 1));
        std::vector<double> points;
        std::vector<std::uint8_t> marques;
        auto autre = autres_.begin();
        for (std::size_t k = 1; k <= n; ++k) {
            const bool regulier = autre == autres_.end() || autre->numero != k;
            const bool inexact = !regulier && autre->inexact;
            if ((inexact && marquer) || (k - 1) % pas == 0 || k == n) {
                const conversion::point_trace& p = t.point(k);
                const coordonnees c =
                    regulier ? lues(conversion::lire_coordonnees(p.position())) : autre->c;
                points.insert(points.end(), {static_cast<double>(k), c.latitude, c.longitude,
                                             altitude_lue(p.texte_altitude()),
                                             static_cast<double>(distances_[k - 1])});
                marques.push_back(inexact ? 1 : 0);
            }
            if (!regulier) {
                ++autre;
            }
        }
        inexacts = copie(marques);
        return copie(points);
    }

private:
    struct autre_point {
        std::size_t numero;
        coordonnees c;
        bool inexact;
    };

    static coordonnees lues(const std::optional<std::pair<double, double>>& c) {
        return c ? coordonnees{c->first, c->second} : coordonnees{};
    }

    // Between two near points, the Earth is flat enough: a metre in 10 km. The
    // cosine of the latitude is taken again once it has moved by a twentieth of a
    // degree, which changes it by less than a thousandth.
    double pas_km(const coordonnees& a, const coordonnees& b) {
        constexpr double km_par_degre = 6371.0088 * M_PI / 180;
        if (!(std::fabs(b.latitude - latitude_cosinus_) < 0.05)) {
            latitude_cosinus_ = b.latitude;
            cosinus_ = std::cos(b.latitude * (M_PI / 180));
        }
        const double dlat = b.latitude - a.latitude;
        const double dlon = (b.longitude - a.longitude) * cosinus_;
        return km_par_degre * std::sqrt(dlat * dlat + dlon * dlon);
    }

    // The altitude of the point read last is known once the next one begins: the
    // rise or fall from the last altitude known, summed with no threshold.
    void finir_point() {
        if (std::isfinite(altitude_)) {
            if (std::isfinite(derniere_altitude_)) {
                const double ecart = altitude_ - derniere_altitude_;
                (ecart > 0 ? d_plus_ : d_moins_) += std::fabs(ecart);
            }
            derniere_altitude_ = altitude_;
        }
        altitude_ = NAN;
    }

    const constats_page& constats_;
    std::size_t nb_points_ = 0;
    std::vector<autre_point> autres_;
    std::vector<float> distances_; // from the start, at each point
    coordonnees precedent_;
    double distance_km_ = 0, d_plus_ = 0, d_moins_ = 0;
    double altitude_ = NAN, derniere_altitude_ = NAN;
    double latitude_cosinus_ = NAN, cosinus_ = 1;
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

// The GPX track of the first `taille` bytes of the room, named `nom`, as a view.
val gpx_zone(std::size_t taille, std::string nom) {
    val resultat = val::object();
    try {
        conversion::sans_manque_de_memoire([&] {
            source_memoire route(entree.octets.get(), std::min(taille, entree.capacite));
            conversion::points_gpx gpx;
            conversion::lire_rdn(route, nullptr, nullptr, &gpx);
            sortie_memoire sortie(sortie_gpx);
            conversion::ecrire_gpx(sortie, gpx, nom);
            resultat.set("gpx", vue(sortie.ecrits()));
        });
    } catch (const conversion::erreur_es& e) {
        resultat = echec(e);
    }
    return resultat;
}

// Converts the first `taille` bytes of the room. The PCX5 bytes come as a view; at
// most about `points_dessines` points to draw, besides the inexact ones up to
// `marques`; the first `constats_listes` findings.
val convertir_zone(std::size_t taille, std::size_t points_dessines, std::size_t marques,
                   std::size_t constats_listes) {
    val resultat = val::object();
    try {
        conversion::sans_manque_de_memoire([&] {
            source_memoire route(entree.octets.get(), std::min(taille, entree.capacite));
            conversion::trace t;
            constats_page constats(constats_listes);
            conversion::verification v(&constats);
            points_dessin p(constats);
            conversion::lire_rdn(route, &t, &v, &p);
            p.terminer();
            sortie_memoire sortie(sortie_pcx5);
            conversion::ecrire_pcx5(sortie, t);
            resultat.set("pcx5", vue(sortie.ecrits()));
            resultat.set("nb_points", static_cast<double>(t.nb_points()));
            const conversion::bilan_verification& b = v.bilan();
            resultat.set("nb_inexacts", static_cast<double>(b.nb_inexacts));
            resultat.set("nb_ignores", static_cast<double>(b.nb_ignores));
            resultat.set("nb_sans_altitude", static_cast<double>(b.nb_sans_altitude));
            resultat.set("exact", b.exact() && !b.sans_position());
            resultat.set("constats", constats.donnees());
            resultat.set("distance_km", p.distance_km());
            resultat.set("d_plus", p.d_plus());
            resultat.set("d_moins", p.d_moins());
            val inexacts = val::undefined();
            resultat.set("points", p.gardes(t, points_dessines, b.nb_inexacts, marques, inexacts));
            resultat.set("inexacts", inexacts);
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
