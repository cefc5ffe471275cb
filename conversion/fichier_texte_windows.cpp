#include "fichier_texte.hpp"

#include "erreur_es.hpp"
#include "fichier_systeme.hpp"

#include <windows.h>

#include <cstring>
#include <optional>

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

// What tells a disk file from any other: the volume and the file's number on it.
// A volume of 0 is one the system could not name.
struct identite {
    ULONGLONG volume = 0;
    FILE_ID_128 numero{};
};

std::optional<identite> par_index(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION infos{};
    if (!::GetFileInformationByHandle(h, &infos)) {
        return std::nullopt;
    }
    identite i;
    i.volume = infos.dwVolumeSerialNumber;
    const ULONGLONG index = (ULONGLONG{infos.nFileIndexHigh} << 32) | infos.nFileIndexLow;
    std::memcpy(i.numero.Identifier, &index, sizeof index);
    return i;
}

// A handle that a POSIX shell passed in (under Wine, its ">>") answers only this.
std::optional<identite> par_numero(HANDLE h) {
    FILE_ID_INFO id{};
    if (!::GetFileInformationByHandleEx(h, FileIdInfo, &id, sizeof id)) {
        return std::nullopt;
    }
    return identite{id.VolumeSerialNumber, id.FileId};
}

// Is the output the route file? Both are asked the same way, the first way both
// answer. A volume left unnamed on one side is taken as the other's: refusing an
// output costs less than writing over the route.
bool meme_fichier(HANDLE sortie, HANDLE route) {
    if (::GetFileType(sortie) != FILE_TYPE_DISK || ::GetFileType(route) != FILE_TYPE_DISK) {
        return false; // consoles and pipes are nobody's file
    }
    for (const auto identifier : {par_index, par_numero}) {
        const std::optional<identite> s = identifier(sortie), r = identifier(route);
        if (s && r) {
            return std::memcmp(&s->numero, &r->numero, sizeof s->numero) == 0 &&
                   (s->volume == r->volume || s->volume == 0 || r->volume == 0);
        }
    }
    return false;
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
    if (meme_fichier(poignee(e->fichier), poignee(route.etat_->fichier))) {
        echouer(ERROR_SHARING_VIOLATION);
    }
    return fichier_ecriture(std::move(e));
}

} // namespace conversion
