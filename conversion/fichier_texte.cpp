#include "fichier_texte.hpp"

#include "appels_systeme.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace conversion {

namespace {

std::atomic<bool> arret{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal's handler may set it");

} // namespace

void demander_arret() noexcept {
    arret.store(true, std::memory_order_relaxed);
}

bool arret_demande() noexcept {
    return arret.load(std::memory_order_relaxed);
}

int ecrire_tout(poignee_systeme p, std::string_view octets) noexcept {
    const char* s = octets.data();
    std::size_t n = octets.size();
    while (n > 0) {
        int code = 0;
        const std::streamsize ecrits = systeme::ecrire_une_fois(p, s, n, code);
        if (ecrits < 0) {
            return code;
        }
        if (ecrits == 0) { // as a full device, which some file systems say so
            return systeme::code_disque_plein();
        }
        s += ecrits;
        n -= static_cast<std::size_t>(ecrits);
    }
    return 0;
}

namespace {

// The same bytes from the start of both files, which have the same size.
bool memes_octets(poignee_systeme route, poignee_systeme sortie) {
    constexpr std::size_t bloc = std::size_t{1} << 16;
    const std::unique_ptr<char[]> a(new char[bloc]), b(new char[bloc]);
    int code = 0;
    for (std::uint64_t position = 0;;) {
        const std::streamsize n = systeme::lire_a(route, position, a.get(), bloc, code);
        if (n <= 0) {
            return n == 0 && systeme::lire_a(sortie, position, b.get(), 1, code) == 0;
        }
        const auto taille = static_cast<std::size_t>(n);
        if (systeme::lire_a(sortie, position, b.get(), taille, code) != n ||
            std::memcmp(a.get(), b.get(), taille) != 0) {
            return false;
        }
        position += taille;
    }
}

// This program's own refusal: no system number.
[[noreturn]] void refuser(refus pourquoi) {
    throw erreur_es(0, genre_echec::autre, fichier_concerne::sortie, pourquoi);
}

} // namespace

refus examiner_route(const poignee_fichier& sortie, bool existait, const poignee_fichier& route,
                     const std::function<poignee_systeme()>& relire) {
    const auto &s = sortie.description(), &r = route.description();
    if (!s || !r) {
        return refus::aucun;
    }
    if (systeme::meme_fichier(sortie.get(), route.get(), *s, *r)) {
        return refus::route_elle_meme;
    }
    // Asked of the file systems last: most outputs are new, or not of the route's size.
    if (!existait || s->taille != r->taille ||
        (s->identite.volume == r->identite.volume && sortie.identite_sure() &&
         route.identite_sure())) {
        return refus::aucun;
    }
    const poignee_systeme relue = relire();
    if (relue == -1) {
        return refus::route_peut_etre;
    }
    const bool meme = memes_octets(route.get(), relue);
    systeme::fermer(relue);
    return meme ? refus::route_elle_meme : refus::aucun;
}

void refuser_route(const poignee_fichier& sortie, bool existait, const poignee_fichier& route,
                   const std::function<poignee_systeme()>& relire) {
    if (const refus r = examiner_route(sortie, existait, route, relire); r != refus::aucun) {
        refuser(r);
    }
}

std::optional<description_fichier> decrire_ouvert(poignee_systeme p) noexcept {
    return systeme::decrire(p);
}

refus flux_et_route(const poignee_fichier& f, const std::filesystem::path& chemin) {
    const auto nommee = f.description() ? systeme::decrire_nomme(chemin) : std::nullopt;
    // One file has one size: a stream of another size is not the route.
    if (!nommee || nommee->taille != f.description()->taille) {
        return refus::aucun;
    }
    try {
        fichier_lecture route(chemin);
        // Two empty files read back alike and prove nothing: a report just made by
        // the shell and an empty route are told apart by their identities alone.
        const bool vides = nommee->taille == 0;
        return examiner_route(f, !vides, route.fichier(),
                              [&f] { return systeme::relire_flux(f.get()); });
    } catch (const erreur_es&) {
        return refus::aucun; // a route that cannot be opened fails at its turn, with its words
    }
}

bool poignee_fichier::identite_sure() const {
    if (!sure_) {
        sure_ = conversion::identite_sure(p_);
    }
    return *sure_;
}

int poignee_fichier::relacher() noexcept {
    const poignee_systeme p = p_;
    p_ = -1;
    if (p == -1) {
        return 0;
    }
    return emprunte_ ? systeme::fermer_copie(p) : systeme::fermer(p);
}

std::streamsize fichier_lecture::flux_lecture::xsgetn(char* s, std::streamsize n) {
    int code = 0;
    const std::streamsize lus = systeme::lire(p_, s, n, code);
    if (lus < 0) {
        systeme::echouer(code, fichier_concerne::route);
    }
    return lus;
}

void fichier_lecture::fermer() {
    if (const int code = fichier_.relacher(); code != 0) {
        systeme::echouer(code, fichier_concerne::route);
    }
}

fichier_lecture::fichier_lecture(const std::filesystem::path& chemin)
    : fichier_lecture(systeme::ouvrir_route(chemin), false) {
    fichier_.decrire(systeme::decrire(poignee()));
    systeme::verrouiller(poignee(), fichier_.description(), false, fichier_concerne::route);
}

fichier_lecture fichier_lecture::entree_standard() {
    const poignee_systeme p = systeme::flux_standard(fichier_concerne::route);
    return fichier_lecture(p, true, systeme::decrire(p));
}

fichier_ecriture::fichier_ecriture(const std::filesystem::path& chemin,
                                   const fichier_lecture& route)
    : fichier_ecriture(-1, false) {
    ouvrir(chemin, &route);
}

fichier_ecriture::fichier_ecriture(const std::filesystem::path& chemin)
    : fichier_ecriture(-1, false) {
    ouvrir(chemin, nullptr);
}

// Opened without emptying it: only a file on disk that holds something is emptied,
// and only once the route has been read.
void fichier_ecriture::ouvrir(const std::filesystem::path& chemin, const fichier_lecture* route) {
    bool existait = false;
    fichier_.prendre(systeme::ouvrir_sortie(chemin, existait));
    try {
        fichier_.decrire(systeme::decrire(poignee()));
        if (route != nullptr) {
            refuser_route(fichier_, existait, route->fichier(),
                          [&chemin] { return systeme::ouvrir_pour_relire(chemin); });
        }
        systeme::verrouiller(poignee(), fichier_.description(), true, fichier_concerne::sortie);
    } catch (...) {
        // Nothing was written: a file this run made goes with the refusal.
        if (!existait) {
            systeme::supprimer_creation(fichier_, chemin);
        }
        throw;
    }
    const auto& d = fichier_.description();
    a_tronquer_ = d && d->taille > 0;
    if (!existait) {
        cree_ = chemin;
    }
}

// A file the shell opened holds what it held (">>", "1<>"): never emptied, and read
// back through the system's own handle on it, it is compared as an existing output is.
fichier_ecriture fichier_ecriture::sortie_standard(const fichier_lecture& route) {
    const poignee_systeme p = systeme::flux_standard(fichier_concerne::sortie);
    poignee_fichier sortie(p, true);
    sortie.decrire(systeme::decrire(p));
    refuser_route(sortie, true, route.fichier(), [p] { return systeme::relire_flux(p); });
    return fichier_ecriture(p, true, sortie.description());
}

fichier_ecriture fichier_ecriture::sortie_standard() {
    const poignee_systeme p = systeme::flux_standard(fichier_concerne::sortie);
    return fichier_ecriture(p, true, systeme::decrire(p));
}

fichier_ecriture::flux_ecriture::flux_ecriture(const poignee_fichier& fichier)
    : fichier_(fichier), octets_(new char[taille]) {
    setp(octets_.get(), octets_.get() + taille);
}

int fichier_ecriture::flux_ecriture::vider() noexcept {
    const auto n = static_cast<std::size_t>(pptr() - pbase());
    setp(octets_.get(), octets_.get() + taille);
    return n == 0 ? 0 : ecrire_tout(fichier_.get(), {octets_.get(), n});
}

void fichier_ecriture::flux_ecriture::vider_ou_echouer() {
    if (const int code = vider(); code != 0) {
        systeme::echouer(code, fichier_concerne::sortie);
    }
}

fichier_ecriture::flux_ecriture::int_type fichier_ecriture::flux_ecriture::overflow(int_type c) {
    vider_ou_echouer();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize fichier_ecriture::flux_ecriture::xsputn(const char* s, std::streamsize n) {
    if (n <= epptr() - pptr()) { // nearly every line
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    for (std::streamsize reste = n; reste > 0;) {
        if (pptr() == epptr()) {
            vider_ou_echouer();
        }
        const std::streamsize pris = std::min<std::streamsize>(reste, epptr() - pptr());
        std::memcpy(pptr(), s, static_cast<std::size_t>(pris));
        pbump(static_cast<int>(pris));
        s += pris;
        reste -= pris;
    }
    return n;
}

int fichier_ecriture::flux_ecriture::sync() {
    vider_ou_echouer();
    return 0;
}

fichier_ecriture::~fichier_ecriture() {
    if (fichier_.get() == -1) {
        return;
    }
    if (!cree_.empty() && !tronque_) {
        systeme::supprimer_creation(fichier_, cree_);
    } else {
        flux_.vider();
    }
}

void fichier_ecriture::tronquer() {
    tronque_ = true;
    if (!a_tronquer_) {
        return;
    }
    a_tronquer_ = false;
    if (const int code = systeme::tronquer(fichier_.get()); code != 0) {
        systeme::echouer(code, fichier_concerne::sortie);
    }
}

void fichier_ecriture::fermer() {
    // The file is released even when its last block cannot be written.
    int code_vidage = flux_.vider();
    if (code_vidage == 0) {
        code_vidage = systeme::achever(fichier_.get());
    }
    const int code_fermeture = fichier_.relacher();
    if (code_vidage != 0) {
        systeme::echouer(code_vidage, fichier_concerne::sortie);
    }
    if (code_fermeture != 0) {
        systeme::echouer(code_fermeture, fichier_concerne::sortie);
    }
}

} // namespace conversion
