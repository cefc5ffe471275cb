#include "fichier_texte.hpp"

#include "erreur_es.hpp"
#include "fichier_systeme.hpp"

#include <windows.h>

namespace conversion {

namespace {

[[noreturn]] void echouer(DWORD code) {
    throw erreur_es(static_cast<int>(code), genre_windows(code));
}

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

HANDLE poignee(const fichier_systeme& f) {
    return reinterpret_cast<HANDLE>(f.p());
}

std::unique_ptr<fichier_lecture::etat> lecture(HANDLE h, bool emprunte) {
    return std::make_unique<fichier_lecture::etat>(
        reinterpret_cast<fichier_systeme::poignee>(h), emprunte,
        [h](char* s, std::streamsize n) { return lire(h, s, n); });
}

std::unique_ptr<fichier_ecriture::etat> ecriture(HANDLE h, bool emprunte) {
    return std::make_unique<fichier_ecriture::etat>(
        reinterpret_cast<fichier_systeme::poignee>(h), emprunte,
        [h](const char* p, std::size_t n) { return ecrire(h, p, n); });
}

} // namespace

int fichier_systeme::fermer_poignee(poignee p) noexcept {
    return ::CloseHandle(reinterpret_cast<HANDLE>(p)) ? 0 : static_cast<int>(::GetLastError());
}

void echouer_systeme(int code) {
    echouer(static_cast<DWORD>(code));
}

fichier_lecture::fichier_lecture(const std::filesystem::path& chemin)
    : etat_(lecture(ouvrir(chemin, GENERIC_READ, OPEN_EXISTING), false)) {}

fichier_lecture fichier_lecture::entree_standard() {
    return fichier_lecture(lecture(standard(STD_INPUT_HANDLE), true));
}

fichier_ecriture::fichier_ecriture(const std::filesystem::path& chemin, const fichier_lecture&)
    : etat_(ecriture(ouvrir(chemin, GENERIC_WRITE, CREATE_ALWAYS), false)) {}

fichier_ecriture fichier_ecriture::sortie_standard(const fichier_lecture& route) {
    auto e = ecriture(standard(STD_OUTPUT_HANDLE), true);
    // Redirected into the route file itself, the output would be written over it.
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    if (identite(poignee(e->fichier), a) && identite(poignee(route.etat_->fichier), b) &&
        a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
        a.nFileIndexLow == b.nFileIndexLow) {
        echouer(ERROR_SHARING_VIOLATION);
    }
    return fichier_ecriture(std::move(e));
}

} // namespace conversion
