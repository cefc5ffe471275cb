#include "fichier_texte.hpp"

#include "erreur_es.hpp"
#include "tampons_fichier.hpp"

#include <windows.h>

namespace conversion {

namespace {

[[noreturn]] void echouer(DWORD code) {
    throw erreur_es(static_cast<int>(code), genre_windows(code));
}

void echouer_ecriture(int code) {
    echouer(static_cast<DWORD>(code));
}

// Owns a handle; the standard streams are borrowed and never closed.
class poignee {
public:
    poignee(HANDLE h, bool emprunte) : h_(h), emprunte_(emprunte) {}
    poignee(const poignee&) = delete;
    poignee& operator=(const poignee&) = delete;
    ~poignee() { relacher(); }

    HANDLE h() const { return h_; }

    // Returns 0 or the system's error number.
    DWORD relacher() noexcept {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        if (h == INVALID_HANDLE_VALUE || emprunte_) {
            return 0;
        }
        return ::CloseHandle(h) ? 0 : ::GetLastError();
    }

private:
    HANDLE h_;
    bool emprunte_;
};

HANDLE ouvrir(const std::filesystem::path& chemin, DWORD acces, DWORD creation) {
    // Shared for reading only: nobody else writes either file while a run holds it,
    // and the route file asked for as the output is refused by the system itself.
    const HANDLE h = ::CreateFileW(chemin.c_str(), acces, FILE_SHARE_READ, nullptr, creation,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        echouer(::GetLastError());
    }
    return h;
}

HANDLE standard(DWORD quel) {
    const HANDLE h = ::GetStdHandle(quel);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) {
        echouer(h == nullptr ? ERROR_INVALID_HANDLE : ::GetLastError());
    }
    return h;
}

std::streamsize lire(HANDLE h, char* s, std::streamsize n) {
    DWORD lus = 0;
    const DWORD demande = static_cast<DWORD>(std::min<std::streamsize>(n, 1 << 30));
    if (!::ReadFile(h, s, demande, &lus, nullptr)) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_BROKEN_PIPE) { // a pipe whose writer is done
            return 0;
        }
        echouer(code);
    }
    return static_cast<std::streamsize>(lus);
}

int ecrire(HANDLE h, const char* p, std::size_t n) noexcept {
    while (n > 0) {
        DWORD ecrits = 0;
        const DWORD demande = static_cast<DWORD>(std::min<std::size_t>(n, 1 << 30));
        if (!::WriteFile(h, p, demande, &ecrits, nullptr)) {
            return static_cast<int>(::GetLastError());
        }
        p += ecrits;
        n -= ecrits;
    }
    return 0;
}

// A disk file's identity; none for consoles and pipes.
bool identite(HANDLE h, BY_HANDLE_FILE_INFORMATION& infos) {
    return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &infos);
}

} // namespace

struct fichier_lecture::etat {
    etat(HANDLE h, bool emprunte)
        : fichier(h, emprunte), tampon([h](char* s, std::streamsize n) { return lire(h, s, n); }) {}
    poignee fichier;
    tampon_lecture tampon;
};

struct fichier_ecriture::etat {
    etat(HANDLE h, bool emprunte)
        : fichier(h, emprunte),
          tampon([h](const char* p, std::size_t n) { return ecrire(h, p, n); }, echouer_ecriture) {}
    poignee fichier;
    tampon_ecriture tampon;
};

fichier_lecture::fichier_lecture(std::unique_ptr<etat> e) : etat_(std::move(e)) {}

fichier_lecture::fichier_lecture(const std::filesystem::path& chemin)
    : etat_(std::make_unique<etat>(ouvrir(chemin, GENERIC_READ, OPEN_EXISTING), false)) {}

fichier_lecture fichier_lecture::entree_standard() {
    return fichier_lecture(std::make_unique<etat>(standard(STD_INPUT_HANDLE), true));
}

fichier_lecture::fichier_lecture(fichier_lecture&&) noexcept = default;
fichier_lecture& fichier_lecture::operator=(fichier_lecture&&) noexcept = default;
fichier_lecture::~fichier_lecture() = default;

std::streambuf& fichier_lecture::flux() {
    return etat_->tampon;
}

void fichier_lecture::fermer() {
    if (const DWORD code = etat_->fichier.relacher(); code != 0) {
        echouer(code);
    }
}

fichier_ecriture::fichier_ecriture(std::unique_ptr<etat> e) : etat_(std::move(e)) {}

fichier_ecriture::fichier_ecriture(const std::filesystem::path& chemin, const fichier_lecture&)
    : etat_(std::make_unique<etat>(ouvrir(chemin, GENERIC_WRITE, CREATE_ALWAYS), false)) {}

fichier_ecriture fichier_ecriture::sortie_standard(const fichier_lecture& route) {
    auto e = std::make_unique<etat>(standard(STD_OUTPUT_HANDLE), true);
    // Redirected into the route file itself, the output would be written over it.
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    if (identite(e->fichier.h(), a) && identite(route.etat_->fichier.h(), b) &&
        a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
        a.nFileIndexLow == b.nFileIndexLow) {
        echouer(ERROR_SHARING_VIOLATION);
    }
    return fichier_ecriture(std::move(e));
}

fichier_ecriture::fichier_ecriture(fichier_ecriture&&) noexcept = default;
fichier_ecriture& fichier_ecriture::operator=(fichier_ecriture&&) noexcept = default;

fichier_ecriture::~fichier_ecriture() {
    if (etat_) {
        etat_->tampon.vider();
    }
}

std::streambuf& fichier_ecriture::flux() {
    return etat_->tampon;
}

void fichier_ecriture::fermer() {
    const int code_vidage = etat_->tampon.vider();
    const DWORD code_fermeture = etat_->fichier.relacher();
    if (code_vidage != 0) {
        echouer(static_cast<DWORD>(code_vidage));
    }
    if (code_fermeture != 0) {
        echouer(code_fermeture);
    }
}

} // namespace conversion
