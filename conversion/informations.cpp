#include "informations.hpp"

#include "caracteres.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace conversion {

namespace {

constexpr std::string_view ouvre_nb = "<NB_ETAPES>", ferme_nb = "</NB_ETAPES>";
constexpr std::string_view ouvre_desc = "<DESCRIPTION>", ferme_desc = "</DESCRIPTION>";
constexpr std::string_view ouvre_infos = "<INFORMATIONS>";
constexpr std::string_view blancs = " \t\n";

std::string_view sans_blancs(std::string_view t) {
    t.remove_prefix(std::min(t.find_first_not_of(blancs), t.size()));
    return t.substr(0, t.find_last_not_of(blancs) + 1);
}

// A count, digits alone: the largest a count holds past it.
std::optional<std::size_t> entier(std::string_view t) {
    if (t.empty()) {
        return std::nullopt;
    }
    std::size_t n = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto chiffre = static_cast<std::size_t>(c - '0');
        n = n > (std::numeric_limits<std::size_t>::max() - chiffre) / 10
                ? std::numeric_limits<std::size_t>::max()
                : n * 10 + chiffre;
    }
    return n;
}

// A character XML 1.0 allows in a document.
bool caractere_xml(std::uint32_t c) {
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) ||
           (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}

// The character an XML escape at the start of `t` stands for ("&amp;", "&#233;",
// "&#xE9;", leading zeros or not; U+FFFD for a reference to no character XML
// allows), and the escape's length; 0 when it is none.
std::size_t echappement(std::string_view t, std::uint32_t& point) {
    const std::size_t fin = t.find(';');
    if (fin == std::string_view::npos) {
        return 0;
    }
    const std::string_view nom = t.substr(1, fin - 1);
    constexpr std::array<std::pair<std::string_view, char>, 5> nommes{
        {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}}};
    for (const auto& [n, c] : nommes) {
        if (nom == n) {
            point = static_cast<unsigned char>(c);
            return fin + 1;
        }
    }
    if (!nom.starts_with('#') || nom.size() < 2) {
        return 0;
    }
    const bool hexa = nom[1] == 'x';
    const std::string_view chiffres = nom.substr(hexa ? 2 : 1);
    if (chiffres.empty()) {
        return 0;
    }
    std::uint32_t p = 0;
    for (const char c : chiffres) {
        std::uint32_t v;
        if (c >= '0' && c <= '9') {
            v = static_cast<std::uint32_t>(c - '0');
        } else if (hexa && ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')) {
            v = static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
        } else {
            return 0;
        }
        // Past the last character, any further digit keeps it past.
        p = p > 0x10ffff ? p : p * (hexa ? 16 : 10) + v;
    }
    point = caractere_xml(p) ? p : 0xfffd;
    return fin + 1;
}

// The route's own structure, which a description left open never reads on into: a
// line that begins with one of its tags, or with a closing tag other than the
// description's, ends it.
bool balise_de_la_route(std::string_view t) {
    t.remove_prefix(std::min(t.find_first_not_of(" \t"), t.size()));
    if (t.starts_with("</")) {
        return !t.starts_with(ferme_desc);
    }
    for (const std::string_view b : {"<RANDO", "<INFORMATIONS", "<NB_ETAPES", "<DESCRIPTION",
                                     "<ETAPE", "<POSITION", "<ALTITUDE"}) {
        if (t.starts_with(b)) {
            return true;
        }
    }
    return false;
}

// XML's escapes read, and CDATA sections taken as they are.
std::string lire_xml(std::string_view t) {
    std::string texte;
    texte.reserve(t.size());
    constexpr std::string_view ouvre_cdata = "<![CDATA[", ferme_cdata = "]]>";
    for (std::size_t i = 0; i < t.size();) {
        if (t[i] == '&') {
            std::uint32_t point = 0;
            if (const std::size_t n = echappement(t.substr(i), point); n != 0) {
                ajouter_utf8(texte, point);
                i += n;
                continue;
            }
        } else if (t.substr(i).starts_with(ouvre_cdata)) {
            const std::size_t debut = i + ouvre_cdata.size();
            const std::size_t fin = std::min(t.find(ferme_cdata, debut), t.size());
            texte.append(t.substr(debut, fin - debut));
            i = std::min(fin + ferme_cdata.size(), t.size());
            continue;
        }
        texte += t[i++];
    }
    return texte;
}

} // namespace

void informations_route::chercher(std::string_view texte) {
    const bool ligne_coupee = texte.size() >= longueur_gardee;
    while (texte.starts_with('<')) {
        if (texte.starts_with(ouvre_infos)) {
            texte.remove_prefix(ouvre_infos.size());
        } else if (texte.starts_with(ouvre_nb)) {
            texte.remove_prefix(ouvre_nb.size());
            const std::size_t fin = texte.find(ferme_nb);
            if (!vu_nb_etapes_) {
                vu_nb_etapes_ = true;
                ligne_nb_etapes_ = numero_ligne_;
                if (fin != std::string_view::npos) {
                    const std::string_view annonce = sans_blancs(texte.substr(0, fin));
                    nb_etapes_ = entier(annonce);
                    if (nb_etapes_) {
                        texte_nb_etapes_ = annonce.substr(
                            std::min(annonce.find_first_not_of('0'), annonce.size() - 1));
                    } else {
                        annonce_illisible_ = std::string(annonce.substr(0, 40));
                    }
                }
            }
            if (fin == std::string_view::npos) {
                return;
            }
            texte.remove_prefix(fin + ferme_nb.size());
        } else if (texte.starts_with(ouvre_desc)) {
            texte.remove_prefix(ouvre_desc.size());
            const std::size_t fin = texte.find(ferme_desc);
            const bool premiere = !vu_description_;
            vu_description_ = true;
            if (fin == std::string_view::npos) {
                if (premiere) {
                    garder(texte);
                    // The rest of a line the reader did not keep is lost to it.
                    coupee_ = coupee_ || ligne_coupee;
                    en_description_ = !coupee_;
                }
                return;
            }
            if (premiere) {
                garder(texte.substr(0, fin));
            }
            texte.remove_prefix(fin + ferme_desc.size());
        } else {
            return;
        }
        texte.remove_prefix(std::min(texte.find_first_not_of(" \t"), texte.size()));
    }
}

bool informations_route::continuer_description(std::string_view texte, bool point) {
    if (point || balise_de_la_route(texte)) {
        // Left open: what came before is the description, cut short.
        coupee_ = true;
        en_description_ = false;
        return false;
    }
    const std::size_t fin = texte.find(ferme_desc);
    garder("\n");
    garder(texte.substr(0, fin));
    if (fin == std::string_view::npos && texte.size() >= longueur_gardee) {
        coupee_ = true;
    }
    en_description_ = fin == std::string_view::npos && !coupee_;
    return true;
}

void informations_route::garder(std::string_view texte) {
    if (coupee_) {
        return;
    }
    // Blanks before the text take no room: it is kept whatever precedes it.
    if (description_.empty()) {
        texte.remove_prefix(std::min(texte.find_first_not_of(blancs), texte.size()));
    }
    const std::size_t place = description_max - description_.size();
    if (texte.size() > place) {
        texte = texte.substr(0, place);
        // Never inside an escape: one begun in the last bytes goes whole.
        const std::size_t esperluette = texte.rfind('&');
        if (esperluette != std::string_view::npos && texte.size() - esperluette <= 16 &&
            texte.find(';', esperluette) == std::string_view::npos) {
            texte = texte.substr(0, esperluette);
        }
        coupee_ = true;
    }
    description_.append(texte);
}

std::string informations_route::description() const {
    std::string lue = lire_xml(utf8_de_cp1252(description_));
    // Control characters, which no file or page may carry, as the GPX file drops them.
    std::erase_if(lue, [](char c) {
        const auto o = static_cast<unsigned char>(c);
        return o < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
    std::string texte(sans_blancs(lue));
    if (coupee_ && !texte.empty()) {
        texte += "\u2026";
    }
    return texte;
}

std::string utf8_de_cp1252(std::string_view octets) {
    // 0x80 to 0x9f; 0 where the code page has no character.
    constexpr std::array<std::uint16_t, 32> c1{
        0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
        0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};
    std::string texte;
    texte.reserve(octets.size() + octets.size() / 4);
    for (const char c : octets) {
        const auto o = static_cast<unsigned char>(c);
        if (o < 0x80) {
            texte += c;
        } else if (o < 0xa0) {
            ajouter_utf8(texte, c1[o - 0x80] != 0 ? c1[o - 0x80] : 0xfffd);
        } else {
            ajouter_utf8(texte, o);
        }
    }
    return texte;
}

} // namespace conversion
