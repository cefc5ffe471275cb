#include "lignes.hpp"

#include "erreur_es.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace conversion {

namespace {

constexpr char lf = '\n';
constexpr char cr = '\r';
constexpr char ctrl_z = '\x1a';

const char* chercher(const char* debut, const char* fin, char octet) {
    const void* p = std::memchr(debut, octet, static_cast<std::size_t>(fin - debut));
    return p != nullptr ? static_cast<const char*>(p) : fin;
}

// For the 64 bytes from p, which has a byte after them: bit i of `lf` set where
// p[i] is LF, of `irregulier` where it is a Ctrl-Z or a CR not before an LF.
struct masques_bloc {
    std::uint64_t lf = 0, irregulier = 0;
};

masques_bloc masquer(const char* p) noexcept {
    masques_bloc m;
#if defined(__SSE2__)
    const __m128i lf16 = _mm_set1_epi8(lf), cr16 = _mm_set1_epi8(cr), z16 = _mm_set1_epi8(ctrl_z);
    for (int i = 0; i < 64; i += 16) {
        const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i suivants = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i cr_isole =
            _mm_andnot_si128(_mm_cmpeq_epi8(suivants, lf16), _mm_cmpeq_epi8(octets, cr16));
        const __m128i irregulier = _mm_or_si128(cr_isole, _mm_cmpeq_epi8(octets, z16));
        m.lf |= std::uint64_t{static_cast<std::uint16_t>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(octets, lf16)))}
                << i;
        m.irregulier |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(irregulier))}
                        << i;
    }
#else
    for (int i = 0; i < 64; ++i) {
        m.lf |= std::uint64_t{p[i] == lf} << i;
        const bool cr_isole = p[i] == cr && p[i + 1] != lf;
        m.irregulier |= std::uint64_t{cr_isole || p[i] == ctrl_z} << i;
    }
#endif
    return m;
}

} // namespace

bool lecteur_lignes::charger_bloc(const char* p) noexcept {
    // The byte after the block tells whether a CR in its last place stands before an LF.
    if (fin_ - p <= 64) {
        return false;
    }
    const masques_bloc m = masquer(p);
    bloc_ = p;
    fins_ = m.lf;
    irreguliers_ = m.irregulier;
    return true;
}

lecteur_lignes::lecteur_lignes(std::streambuf& source, std::size_t taille_tampon)
    : source_(source), tampon_(new char[taille_tampon]), taille_tampon_(taille_tampon) {}

bool lecteur_lignes::remplir() {
    const std::streamsize lus =
        source_.sgetn(tampon_.get(), static_cast<std::streamsize>(taille_tampon_));
    debut_ = tampon_.get();
    fin_ = debut_ + std::max<std::streamsize>(lus, 0);
    ctrl_z_ = chercher(debut_, fin_, ctrl_z);
    bloc_ = fin_; // the masks spoke of the bytes that were here before
    fins_ = irreguliers_ = 0;
    return debut_ != fin_;
}

// Moves past the byte at p, which ends a piece of line.
const char* lecteur_lignes::apres(const char* p) {
    debut_ = p + 1;
    if (p == ctrl_z_) {
        ctrl_z_ = chercher(debut_, fin_, ctrl_z);
    }
    return p;
}

// Every CR left in a line's text is dropped: before LF it belongs to the line end,
// anywhere else it does not count.
void lecteur_lignes::ajouter_sans_cr(const char* debut, const char* fin) {
    for (const char* p; (p = chercher(debut, fin, cr)) != fin; debut = p + 1) {
        ligne_.append(debut, p);
    }
    ligne_.append(debut, fin);
}

// A line across the buffer's edge, or one holding a lone CR or a Ctrl-Z.
std::string_view lecteur_lignes::lire_ligne_morcelee() {
    ligne_.clear();
    bool debut_de_ligne = true;
    for (;;) {
        if (debut_ == fin_ && !remplir()) {
            texte_fini_ = true;
            return ligne_;
        }
        if (debut_de_ligne && *debut_ == ctrl_z) {
            texte_fini_ = true;
            return {};
        }
        debut_de_ligne = false;

        const char* debut = debut_;
        const char* coupure = std::min(chercher(debut, fin_, lf), ctrl_z_);
        if (coupure == fin_) {
            ajouter_sans_cr(debut, fin_);
            debut_ = fin_;
            continue;
        }
        apres(coupure);
        if (*coupure == ctrl_z) {
            ajouter_sans_cr(debut, coupure);
            passer_reste_ligne();
            return ligne_;
        }
        if (ligne_.empty()) {
            // Wholly in the buffer just filled, at most a CR before its LF.
            const char* premier_cr = chercher(debut, coupure, cr);
            if (premier_cr + 1 >= coupure) {
                return {debut, static_cast<std::size_t>(premier_cr - debut)};
            }
        }
        ajouter_sans_cr(debut, coupure);
        return ligne_;
    }
}

void lecteur_lignes::passer_reste_ligne() {
    for (;;) {
        if (debut_ == fin_ && !remplir()) {
            texte_fini_ = true;
            return;
        }
        const char* coupure = std::min(chercher(debut_, fin_, lf), ctrl_z_);
        if (coupure == fin_) {
            debut_ = fin_;
            continue;
        }
        if (*apres(coupure) == ctrl_z) {
            texte_fini_ = true;
        }
        return;
    }
}

// The buffer is used up: the text ends with the source or at a Ctrl-Z after it.
bool lecteur_lignes::fin_du_tampon() {
    texte_fini_ = !remplir() || *debut_ == ctrl_z;
    return texte_fini_;
}

void remettre(std::streambuf& sortie, std::string_view octets) {
    const auto taille = static_cast<std::streamsize>(octets.size());
    if (sortie.sputn(octets.data(), taille) != taille) {
        throw erreur_es(EIO, genre_echec::autre);
    }
}

void ecrire_ligne(std::streambuf& sortie, std::string_view texte) {
    remettre(sortie, texte);
    remettre(sortie, {"\r\n", 2});
}

} // namespace conversion
