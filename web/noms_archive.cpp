/*
 * Turns a path chosen on the page into names that any system extracting the zip accepts, and keeps
 * a batch's titles and zip entries from colliding. chemin_sur splits the path on either slash,
 * drops empty components, and passes each one through composant_sur. noms_archive::entree cleans
 * the path, then makes it unique against entrees_, comparing names by conversion::cle_permissive.
 * titre makes raw paths unique in titres_ with exact comparison. A name given to reserver only
 * blocks entries asked for after it.
 */
#include "noms_archive.hpp"

#include "conversion/cle_nom.hpp"

#include <array>
#include <vector>

namespace web {

namespace {

// Windows' devices, whatever follows their name's first dot.
bool nom_de_peripherique(std::string_view composant) {
    // Cuts at the first dot, so "con.tar.gz" is tested as "con".
    std::string nom(composant.substr(0, composant.find('.')));
    while (!nom.empty() && (nom.back() == ' ' || nom.back() == '.')) {
        nom.pop_back();
    }
    for (char& c : nom) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    for (const char* appareil : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (nom == appareil) {
            return true;
        }
    }
    return nom.size() == 4 && (nom.starts_with("COM") || nom.starts_with("LPT")) && nom[3] >= '0' &&
           nom[3] <= '9';
}

std::string composant_sur(std::string_view c) {
    std::string s;
    s.reserve(c.size() + 1);
    for (const char x : c) {
        const auto o = static_cast<unsigned char>(x);
        s += o < 0x20 || o == 0x7f || std::string_view("<>:\"|?*").find(x) != std::string_view::npos
                 ? '_'
                 : x;
    }
    // Windows drops trailing dots and blanks: ".." and "a." would be other names there.
    for (std::size_t i = s.size(); i > 0 && (s[i - 1] == '.' || s[i - 1] == ' '); --i) {
        // ".." becomes "__" and "a." becomes "a_", so no component stays "." or "..".
        s[i - 1] = '_';
    }
    if (s.empty()) {
        return "_";
    }
    if (nom_de_peripherique(s)) {
        const std::size_t point = s.find('.');
        // The mark goes before the first dot: "CON.txt" gives "CON_.txt", and "nul" gives "nul_".
        s.insert(point == std::string::npos ? s.size() : point, "_");
    }
    return s;
}

// "lac.txt" as the second of its name: "lac (2).txt".
std::string numerote(std::string_view nom, int n) {
    const std::size_t barre = nom.rfind('/');
    const std::size_t debut = barre == std::string_view::npos ? 0 : barre + 1;
    std::size_t point = nom.rfind('.');
    // A dot at or before the name's start, as in ".bashrc" or a folder's "v1.2/x", is no
    // extension, so the number goes at the end.
    if (point == std::string_view::npos || point <= debut) {
        point = nom.size();
    }
    return std::string(nom.substr(0, point)) + " (" + std::to_string(n) + ")" +
           std::string(nom.substr(point));
}

std::string unique(std::string_view nom, std::unordered_set<std::string>& pris, bool sans_casse) {
    const auto cle = [sans_casse](const std::string& n) {
        return sans_casse ? conversion::cle_permissive(n) : n;
    };
    std::string essai(nom);
    // Each try is numbered from the first name and not from the previous try, so the names run "a
    // (2)", "a (3)" and never "a (2) (3)".
    for (int n = 2; !pris.insert(cle(essai)).second; ++n) {
        essai = numerote(nom, n);
    }
    return essai;
}

} // namespace

std::string chemin_sur(std::string_view chemin) {
    std::string sur;
    std::size_t i = 0;
    while (i <= chemin.size()) {
        // A missing separator clamps to the end, and `<=` lets the last component through.
        // "/a\\\\b/" gives "a/b".
        const std::size_t fin = std::min(chemin.find_first_of("/\\", i), chemin.size());
        const std::string_view c = chemin.substr(i, fin - i);
        if (!c.empty()) {
            sur += (sur.empty() ? "" : "/") + composant_sur(c);
        }
        i = fin + 1;
    }
    return sur.empty() ? "_" : sur;
}

void noms_archive::reserver(std::string_view entree) {
    entrees_.insert(conversion::cle_permissive(entree));
}

std::string noms_archive::titre(std::string_view chemin) {
    return unique(chemin, titres_, false);
}

std::string noms_archive::entree(std::string_view dossier, std::string_view nom) {
    const std::string chemin =
        dossier.empty() ? std::string(nom) : std::string(dossier) + "/" + std::string(nom);
    return unique(chemin_sur(chemin), entrees_, true);
}

} // namespace web
