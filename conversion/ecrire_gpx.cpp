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

// The text `texte` begins with when it is a decimal number ("-21.1234567"), within
// `borne` either way; the rest is left in `texte`.
std::optional<std::string_view> decimal(std::string_view& texte, double borne) {
    const std::string_view debut = texte;
    const std::optional<double> valeur = lire_decimal(texte);
    if (!valeur || !(std::fabs(*valeur) <= borne)) {
        return std::nullopt;
    }
    return debut.substr(0, debut.size() - texte.size());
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
void points_gpx::position(std::string_view ligne) {
    std::string_view reste = caracteres(ligne, 13, ligne.size());
    const auto lat = decimal(reste, 90);
    bool lu = lat && reste.starts_with(',');
    std::optional<std::string_view> lon;
    if (lu) {
        reste.remove_prefix(1);
        lon = decimal(reste, 180);
        lu = lon && (reste.empty() || reste.starts_with('<'));
    }
    dernier_garde_ = lu;
    if (!lu) {
        ++ignores_;
        return;
    }
    points_.push_back({garder(*lat), garder(*lon), {}});
}

void points_gpx::altitude(std::string_view ligne) {
    if (dernier_garde_) {
        const std::optional<nombre_lu> nombre = altitude_de_ligne(ligne);
        points_.back().ele = nombre ? garder(nombre->texte) : morceau{};
    }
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

void ecrire_gpx(std::streambuf& sortie, const points_gpx& points, std::string_view nom) {
    ecrire(sortie, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<gpx version=\"1.1\" creator=\"rdn2pcx5\" "
                   "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                   "  <trk>\n");
    if (!nom.empty()) {
        ecrire(sortie, "    <name>" + texte_xml(nom) + "</name>\n");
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
