#include "ecrire_gpx.hpp"

#include "caracteres.hpp"
#include "erreur_es.hpp"
#include "nombres.hpp"

#include <cerrno>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

namespace conversion {

namespace {

// The text `texte` begins with when it is a decimal number ("-21.1234567"; a plus
// sign, which GPX's numbers may not carry, left out), the rest left in `texte`. "+-1"
// is no number: its minus sign would be one the route does not give.
std::optional<std::string_view> decimal(std::string_view& texte) {
    std::string_view reste = texte;
    if (reste.starts_with('+')) {
        reste.remove_prefix(1);
        if (reste.starts_with('-')) {
            return std::nullopt;
        }
    }
    const auto nombre = prefixe_decimal(reste);
    if (nombre) {
        texte = reste;
    }
    return nombre;
}

// |nombre| against a bound in whole degrees, on the text: -1 within, 0 equal, 1 past.
int comparer_a(std::string_view nombre, std::string_view borne) {
    const auto d = decimal_entier(nombre);
    if (!d) {
        return 1;
    }
    if (d->entiers.size() != borne.size()) {
        return d->entiers.size() < borne.size() ? -1 : 1;
    }
    if (d->entiers != borne) {
        return d->entiers < borne ? -1 : 1;
    }
    return d->decimales.empty() ? 0 : 1;
}

// A line the reader cut where it stops: a number that runs to its end may be cut
// itself, another number.
bool coupee(std::string_view ligne) {
    return ligne.size() >= longueur_lue;
}

} // namespace

points_gpx::morceau points_gpx::garder(std::string_view texte) {
    if (textes_.size() + texte.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::bad_alloc();
    }
    const morceau m{static_cast<std::uint32_t>(textes_.size()),
                    static_cast<std::uint16_t>(texte.size())};
    textes_.append(texte);
    return m;
}

// "45.123456,6.123456</POSITION>" after character 12: the latitude, a comma, the
// longitude, then the closing tag or nothing.
// GPX 1.1 wants -90 <= lat <= 90 and -180 <= lon < 180, judged on the text: 180 is
// written as -180, the same meridian.
void points_gpx::position(std::string_view ligne) {
    // The last ALTITUDE line decides: the point before this one kept none exactly.
    if (altitude_laissee_) {
        ++altitudes_laissees_;
        altitude_laissee_ = false;
    }
    std::string_view reste = caracteres(ligne, 13, ligne.size());
    const auto lat = decimal(reste);
    bool lu = lat && comparer_a(*lat, "90") <= 0 && reste.starts_with(',');
    std::optional<std::string_view> lon;
    int bord = 1;
    if (lu) {
        reste.remove_prefix(1);
        lon = decimal(reste);
        bord = lon ? comparer_a(*lon, "180") : 1;
        lu = lon && bord <= 0 && (reste.starts_with('<') || (reste.empty() && !coupee(ligne)));
    }
    dernier_garde_ = lu;
    if (!lu) {
        ++ignores_;
        return;
    }
    std::string_view longitude = *lon;
    std::string ouest;
    if (bord == 0 && !longitude.starts_with('-')) {
        ouest.reserve(longitude.size() + 1);
        ouest += '-';
        ouest.append(longitude);
        longitude = ouest;
    }
    points_.push_back({garder(*lat), garder(longitude), {}});
}

void points_gpx::altitude(std::string_view ligne) {
    if (!dernier_garde_) {
        return;
    }
    // "+15" is 15; a number cut with its line would be another one: its point is left
    // out and counted.
    std::string_view texte = caracteres(ligne, 13, ligne.size());
    if (texte.find('<') == std::string_view::npos && coupee(ligne)) {
        points_.pop_back();
        ++ignores_;
        dernier_garde_ = false;
        return;
    }
    std::string_view sans_plus =
        texte.substr(std::min(texte.find_first_not_of(" \t"), texte.size()));
    std::optional<nombre_lu> nombre;
    std::string sans_signe;
    if (sans_plus.starts_with('+')) {
        // The same line without its plus sign, read as any other; "+-1" is none.
        sans_signe.assign(ligne.substr(0, ligne.size() - sans_plus.size()));
        sans_signe.append(sans_plus.substr(1));
        if (!sans_plus.substr(1).starts_with('-')) {
            nombre = altitude_de_ligne(sans_signe);
        }
    } else {
        nombre = altitude_de_ligne(ligne);
    }
    points_.back().ele = nombre ? garder(nombre->texte) : morceau{};
    // An altitude the route gives and the file cannot: left out, and counted.
    const std::string_view entre = sans_plus.substr(0, sans_plus.find('<'));
    altitude_laissee_ = !nombre && entre.find_first_not_of(" \t") != std::string_view::npos;
}

std::string texte_xml(std::string_view octets) {
    std::string texte;
    texte.reserve(octets.size());
    for (std::size_t i = 0; i < octets.size();) {
        std::uint32_t point = 0;
        const std::size_t n = caractere_utf8(octets, i, point);
        if (n == 0) {
            texte += "\xef\xbf\xbd"; // U+FFFD for the byte that does not begin a character
            ++i;
            continue;
        }
        const bool interdit = (point < 0x20 && point != '\t' && point != '\n' && point != '\r') ||
                              point == 0xfffe || point == 0xffff;
        if (!interdit) {
            switch (point) {
            case '&':
                texte += "&amp;";
                break;
            case '<':
                texte += "&lt;";
                break;
            case '>':
                texte += "&gt;";
                break;
            case '\'':
                texte += "&apos;";
                break;
            case '"':
                texte += "&quot;";
                break;
            case '\r': // a parser reads a raw CR back as LF
                texte += "&#13;";
                break;
            default:
                texte.append(octets.substr(i, n));
            }
        }
        i += n;
    }
    return texte;
}

namespace {

void ecrire(std::streambuf& sortie, std::string_view texte) {
    const auto taille = static_cast<std::streamsize>(texte.size());
    if (sortie.sputn(texte.data(), taille) != taille) {
        throw erreur_es(EIO, genre_echec::autre);
    }
}

} // namespace

void ecrire_gpx(std::streambuf& sortie, const points_gpx& points, std::string_view nom,
                std::string_view description) {
    ecrire(sortie, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<gpx version=\"1.1\" creator=\"rdn2pcx5\" "
                   "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                   "  <trk>\n");
    if (!nom.empty()) {
        ecrire(sortie, "    <name>" + texte_xml(nom) + "</name>\n");
    }
    if (!description.empty()) {
        ecrire(sortie, "    <desc>" + texte_xml(description) + "</desc>\n");
    }
    ecrire(sortie, "    <trkseg>\n");
    std::string ligne;
    points.pour_chaque_point([&](std::string_view lat, std::string_view lon, std::string_view ele) {
        ligne.assign("      <trkpt lat=\"").append(lat).append("\" lon=\"").append(lon);
        if (ele.empty()) {
            ligne.append("\"/>\n");
        } else {
            ligne.append("\"><ele>").append(ele).append("</ele></trkpt>\n");
        }
        ecrire(sortie, ligne);
    });
    ecrire(sortie, "    </trkseg>\n"
                   "  </trk>\n"
                   "</gpx>\n");
}

} // namespace conversion
