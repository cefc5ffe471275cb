#include "ecrire_gpx.hpp"

#include "caracteres.hpp"
#include "erreur_es.hpp"
#include "nombres.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

namespace conversion {

namespace {

bool chiffre(char c) {
    return static_cast<unsigned char>(c - '0') <= 9;
}

// The decimal number `texte` begins with, as lire_decimal takes it ("-21.1234567";
// a plus sign, which GPX's numbers may not carry, left out), the rest left in
// `texte`; with where its magnitude stands against a bound in whole degrees, judged
// on the text: -1 within, 0 equal, 1 past. "+-1" is no number: its minus sign would
// be one the route does not give. One pass: it is asked twice a point.
struct decimal_lu {
    std::string_view texte;
    int bord = 1;
};
std::optional<decimal_lu> decimal(std::string_view& texte, std::string_view borne) {
    const char* p = texte.data();
    const char* const fin = p + texte.size();
    if (p != fin && *p == '+') {
        ++p;
        if (p != fin && *p == '-') {
            return std::nullopt;
        }
    }
    const char* const debut = p;
    if (p != fin && *p == '-') {
        ++p;
    }
    const char* entiers = p;
    while (p != fin && chiffre(*p)) {
        ++p;
    }
    const char* const point = p;
    bool lu = point != entiers;
    if (p != fin && *p == '.') {
        ++p;
        while (p != fin && chiffre(*p)) {
            ++p;
        }
        lu = lu || p != point + 1;
    }
    if (!lu) {
        return std::nullopt;
    }
    while (entiers != point && *entiers == '0') {
        ++entiers;
    }
    decimal_lu d{{debut, static_cast<std::size_t>(p - debut)}};
    const std::string_view unites(entiers, static_cast<std::size_t>(point - entiers));
    // Digit by digit: two or three of them, not worth a call to compare.
    int c = unites.size() < borne.size() ? -1 : unites.size() > borne.size() ? 1 : 0;
    for (std::size_t k = 0; c == 0 && k < unites.size(); ++k) {
        c = unites[k] < borne[k] ? -1 : unites[k] > borne[k] ? 1 : 0;
    }
    if (c != 0) {
        d.bord = c;
    } else {
        d.bord = std::all_of(point, p, [](char c) { return c == '.' || c == '0'; }) ? 0 : 1;
    }
    texte.remove_prefix(static_cast<std::size_t>(p - texte.data()));
    return d;
}

std::string_view sans_blancs_devant(std::string_view texte) {
    std::size_t i = 0;
    while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) {
        ++i;
    }
    return texte.substr(i);
}

std::string_view sans_blancs_derriere(std::string_view texte) {
    std::size_t n = texte.size();
    while (n > 0 && (texte[n - 1] == ' ' || texte[n - 1] == '\t')) {
        --n;
    }
    return texte.substr(0, n);
}

// The number between an ALTITUDE line's tags, blanks around it allowed, a plus sign
// before it left out; "+-1" and "+ -1" are none: their minus sign would be one the
// route does not give.
std::optional<std::string_view> texte_altitude(std::string_view entre) {
    std::string_view nombre = sans_blancs_derriere(sans_blancs_devant(entre));
    if (nombre.starts_with('+')) {
        nombre = sans_blancs_devant(nombre.substr(1));
        if (nombre.starts_with('-')) {
            return std::nullopt;
        }
    }
    // Wholly a decimal as lire_decimal takes it: a sign, digits, a point, digits.
    std::size_t n = nombre.starts_with('-') ? 1 : 0;
    const std::size_t signe = n;
    while (n < nombre.size() && chiffre(nombre[n])) {
        ++n;
    }
    bool lu = n > signe;
    if (n < nombre.size() && nombre[n] == '.') {
        const std::size_t point = ++n;
        while (n < nombre.size() && chiffre(nombre[n])) {
            ++n;
        }
        lu = lu || n > point;
    }
    return lu && n == nombre.size() ? std::optional(nombre) : std::nullopt;
}

// A line the reader cut where it stops: a number that runs to its end may be cut
// itself, another number.
bool coupee(std::string_view ligne) {
    return ligne.size() >= longueur_lue;
}

} // namespace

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
    const auto lat = decimal(reste, "90");
    bool lu = lat && lat->bord <= 0 && reste.starts_with(',');
    std::optional<decimal_lu> lon;
    if (lu) {
        reste.remove_prefix(1);
        lon = decimal(reste, "180");
        lu = lon && lon->bord <= 0 && (reste.starts_with('<') || (reste.empty() && !coupee(ligne)));
    }
    dernier_garde_ = lu;
    if (!lu) {
        ++ignores_;
        return;
    }
    if (blocs_.empty() || taille_bloc - blocs_.back().rempli < point_max) {
        blocs_.push_back({std::unique_ptr<char[]>(new char[taille_bloc]), 0});
    }
    bloc& b = blocs_.back();
    debut_ = b.rempli;
    char* p = b.octets.get() + b.rempli;
    const bool ouest = lon->bord == 0 && !lon->texte.starts_with('-');
    p[0] = static_cast<char>(lat->texte.size());
    p[1] = static_cast<char>(lon->texte.size() + (ouest ? 1 : 0));
    p[2] = 0;
    p += 3;
    p = std::copy(lat->texte.begin(), lat->texte.end(), p);
    if (ouest) {
        *p++ = '-';
    }
    p = std::copy(lon->texte.begin(), lon->texte.end(), p);
    b.rempli = static_cast<std::size_t>(p - b.octets.get());
    ++nb_points_;
}

void points_gpx::altitude(std::string_view ligne) {
    if (!dernier_garde_) {
        return;
    }
    bloc& b = blocs_.back();
    char* const point = b.octets.get() + debut_;
    // A number cut with its line would be another one: its point is left out and
    // counted.
    const std::string_view texte = caracteres(ligne, 13, ligne.size());
    const std::size_t balise = texte.find('<');
    if (balise == std::string_view::npos && coupee(ligne)) {
        b.rempli = debut_;
        --nb_points_;
        ++ignores_;
        dernier_garde_ = false;
        return;
    }
    const std::string_view entre = texte.substr(0, balise);
    const auto nombre = texte_altitude(entre);
    // The last ALTITUDE line decides: its number takes the place of any before it.
    const std::size_t sans_ele =
        debut_ + 3 + static_cast<unsigned char>(point[0]) + static_cast<unsigned char>(point[1]);
    const std::string_view ele = nombre.value_or(std::string_view());
    point[2] = static_cast<char>(ele.size());
    b.rempli = static_cast<std::size_t>(
        std::copy(ele.begin(), ele.end(), b.octets.get() + sans_ele) - b.octets.get());
    // An altitude the route gives and the file cannot: left out, and counted.
    altitude_laissee_ = !nombre && !sans_blancs_devant(entre).empty();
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
    // Points a block at a time, into one buffer: one call to the file's for hundreds
    // of them. A point's line is under 1 KiB: its three texts, each within the 256
    // characters the reader keeps of its line, and its markup.
    constexpr std::size_t bloc = std::size_t{1} << 16, ligne_max = 1024;
    const std::unique_ptr<char[]> lignes(new char[bloc + ligne_max]);
    char* p = lignes.get();
    const auto mettre = [&p](std::string_view t) { p = std::copy(t.begin(), t.end(), p); };
    points.pour_chaque_point([&](std::string_view lat, std::string_view lon, std::string_view ele) {
        mettre("      <trkpt lat=\"");
        mettre(lat);
        mettre("\" lon=\"");
        mettre(lon);
        if (ele.empty()) {
            mettre("\"/>\n");
        } else {
            mettre("\"><ele>");
            mettre(ele);
            mettre("</ele></trkpt>\n");
        }
        if (p - lignes.get() >= static_cast<std::ptrdiff_t>(bloc)) {
            ecrire(sortie, {lignes.get(), static_cast<std::size_t>(p - lignes.get())});
            p = lignes.get();
        }
    });
    ecrire(sortie, {lignes.get(), static_cast<std::size_t>(p - lignes.get())});
    ecrire(sortie, "    </trkseg>\n"
                   "  </trk>\n"
                   "</gpx>\n");
}

} // namespace conversion
