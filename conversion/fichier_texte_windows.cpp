#include "fichier_texte.hpp"

#include "appels_systeme.hpp"
#include "erreur_es.hpp"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace conversion {

namespace {

[[noreturn]] void echouer(DWORD code, fichier_concerne fichier) {
    throw erreur_es(static_cast<int>(code), genre_windows(code), fichier);
}

HANDLE handle(poignee_systeme p) {
    return reinterpret_cast<HANDLE>(p);
}

poignee_systeme poignee(HANDLE h) {
    return reinterpret_cast<poignee_systeme>(h);
}

// Opens, and says whether the file was there before.
poignee_systeme ouvrir(const std::filesystem::path& chemin, DWORD acces, DWORD creation,
                       fichier_concerne fichier, bool* existait = nullptr) {
    if (chemin.empty()) { // no name at all
        echouer(ERROR_PATH_NOT_FOUND, fichier);
    }
    // Shared for reading only: nobody else writes either file while a run holds it,
    // and the route file asked for as the output is refused by the system itself.
    const HANDLE h = ::CreateFileW(chemin.c_str(), acces, FILE_SHARE_READ, nullptr, creation,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        echouer(::GetLastError(), fichier);
    }
    if (existait != nullptr) {
        *existait = ::GetLastError() == ERROR_ALREADY_EXISTS;
    }
    return poignee(h);
}

poignee_systeme standard(DWORD quel, fichier_concerne fichier) {
    const HANDLE h = ::GetStdHandle(quel);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) {
        echouer(h == nullptr ? ERROR_INVALID_HANDLE : ::GetLastError(), fichier);
    }
    return poignee(h);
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

// A disk file on a local volume the system names: there two files' numbers tell them
// apart. A mapped network drive, or a volume left unnamed, proves nothing.
bool identite_locale(HANDLE h) {
    std::wstring chemin(32768, L'\0');
    const DWORD n = ::GetFinalPathNameByHandleW(h, chemin.data(), static_cast<DWORD>(chemin.size()),
                                                VOLUME_NAME_DOS);
    if (n == 0 || n >= chemin.size()) {
        return false;
    }
    chemin.resize(n);
    if (chemin.starts_with(L"\\\\?\\")) {
        chemin.erase(0, 4);
    }
    if (chemin.size() < 3 || chemin[1] != L':') {
        return false; // a share reached by its UNC name
    }
    const std::optional<identite> i = par_index(h);
    return i && i->volume != 0 && ::GetDriveTypeW(chemin.substr(0, 3).c_str()) != DRIVE_REMOTE;
}

std::optional<ULONGLONG> taille(HANDLE h) {
    LARGE_INTEGER t{};
    return ::GetFileSizeEx(h, &t) ? std::optional<ULONGLONG>(t.QuadPart) : std::nullopt;
}

// The same bytes in both files, which have the same size; the route, not read yet,
// is read from its start and put back there.
bool memes_octets(HANDLE route, HANDLE sortie) {
    constexpr DWORD bloc = 1 << 16;
    const std::unique_ptr<char[]> a(new char[bloc]), b(new char[bloc]);
    bool memes = true;
    for (;;) {
        DWORD lus_a = 0, lus_b = 0;
        if (!::ReadFile(route, a.get(), bloc, &lus_a, nullptr) ||
            !::ReadFile(sortie, b.get(), bloc, &lus_b, nullptr) || lus_a != lus_b ||
            std::memcmp(a.get(), b.get(), lus_a) != 0) {
            memes = false;
            break;
        }
        if (lus_a == 0) {
            break;
        }
    }
    LARGE_INTEGER debut{};
    ::SetFilePointerEx(route, debut, nullptr, FILE_BEGIN);
    return memes;
}

// An output on another volume than the route (a mapped drive, a share) may be the
// route itself, which the system then does not refuse: an existing one of the
// route's size is read back, taken as the route when it has its bytes, refused
// when it cannot be read. On one local volume a copy of the route is another file.
void refuser_route(HANDLE sortie, bool existait, const std::filesystem::path& chemin,
                   HANDLE route) {
    if (::GetFileType(sortie) != FILE_TYPE_DISK || ::GetFileType(route) != FILE_TYPE_DISK) {
        return;
    }
    if (meme_fichier(sortie, route)) {
        throw erreur_es(ERROR_SHARING_VIOLATION, genre_echec::autre, fichier_concerne::sortie,
                        refus::route_elle_meme);
    }
    const std::optional<identite> s = par_index(sortie), r = par_index(route);
    const bool prouve =
        s && r && s->volume == r->volume && identite_locale(sortie) && identite_locale(route);
    if (prouve || !existait || taille(sortie) != taille(route)) {
        return;
    }
    const HANDLE relue =
        ::CreateFileW(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (relue == INVALID_HANDLE_VALUE) {
        throw erreur_es(ERROR_SHARING_VIOLATION, genre_echec::autre, fichier_concerne::sortie,
                        refus::route_peut_etre);
    }
    const bool meme = memes_octets(route, relue);
    ::CloseHandle(relue);
    if (meme) {
        throw erreur_es(ERROR_SHARING_VIOLATION, genre_echec::autre, fichier_concerne::sortie,
                        refus::route_elle_meme);
    }
}

} // namespace

namespace systeme {

std::streamsize lire(poignee_systeme p, char* s, std::streamsize n, int& code) noexcept {
    DWORD lus = 0;
    const DWORD demande = static_cast<DWORD>(std::min<std::streamsize>(n, 1 << 30));
    if (!::ReadFile(handle(p), s, demande, &lus, nullptr)) {
        const DWORD erreur = ::GetLastError();
        if (erreur == ERROR_BROKEN_PIPE) { // a pipe whose writer is done
            return 0;
        }
        code = static_cast<int>(erreur);
        return -1;
    }
    return static_cast<std::streamsize>(lus);
}

int ecrire(poignee_systeme p, const char* s, std::size_t n) noexcept {
    while (n > 0) {
        DWORD ecrits = 0;
        const DWORD demande = static_cast<DWORD>(std::min<std::size_t>(n, 1 << 30));
        if (!::WriteFile(handle(p), s, demande, &ecrits, nullptr)) {
            return static_cast<int>(::GetLastError());
        }
        s += ecrits;
        n -= ecrits;
    }
    return 0;
}

// Nothing has been written yet: the file's position is still at its start.
int tronquer(poignee_systeme p) noexcept {
    return ::SetEndOfFile(handle(p)) ? 0 : static_cast<int>(::GetLastError());
}

int fermer(poignee_systeme p) noexcept {
    return ::CloseHandle(handle(p)) ? 0 : static_cast<int>(::GetLastError());
}

void echouer(int code, fichier_concerne fichier, const std::filesystem::path&) {
    conversion::echouer(static_cast<DWORD>(code), fichier);
}

} // namespace systeme

void echouer_manque_de_memoire() {
    echouer(ERROR_NOT_ENOUGH_MEMORY, fichier_concerne::aucun);
}

namespace {

std::optional<identite_fichier> identite_de(HANDLE h) {
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        return std::nullopt;
    }
    for (const auto identifier : {par_index, par_numero}) {
        if (const std::optional<identite> i = identifier(h)) {
            identite_fichier f;
            f.volume = i->volume;
            std::memcpy(&f.numero, i->numero.Identifier, sizeof f.numero);
            std::memcpy(&f.numero_haut, i->numero.Identifier + sizeof f.numero,
                        sizeof f.numero_haut);
            return f;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<identite_fichier> identite(poignee_systeme p) {
    return identite_de(handle(p));
}

bool identite_sure(poignee_systeme p) {
    return identite_locale(handle(p));
}

fichier_lecture::fichier_lecture(const std::filesystem::path& chemin)
    : fichier_lecture(ouvrir(chemin, GENERIC_READ, OPEN_EXISTING, fichier_concerne::route), false) {
}

fichier_lecture fichier_lecture::entree_standard() {
    return fichier_lecture(standard(STD_INPUT_HANDLE, fichier_concerne::route), true);
}

// Opened without emptying it: a disk file is emptied only once the route has been read.
fichier_ecriture::fichier_ecriture(const std::filesystem::path& chemin,
                                   const fichier_lecture& route)
    : fichier_ecriture(-1, false) {
    bool existait = false;
    fichier_.prendre(
        ouvrir(chemin, GENERIC_WRITE, OPEN_ALWAYS, fichier_concerne::sortie, &existait));
    refuser_route(handle(fichier_.get()), existait, chemin, handle(route.poignee()));
    if (::GetFileType(handle(fichier_.get())) == FILE_TYPE_DISK) {
        a_tronquer_ = true;
    }
}

fichier_ecriture fichier_ecriture::sortie_standard(const fichier_lecture& route) {
    const poignee_systeme sortie = standard(STD_OUTPUT_HANDLE, fichier_concerne::sortie);
    // Redirected into the route file itself, the output would be written over it.
    if (meme_fichier(handle(sortie), handle(route.poignee()))) {
        throw erreur_es(ERROR_SHARING_VIOLATION, genre_echec::autre, fichier_concerne::sortie,
                        refus::route_elle_meme);
    }
    return fichier_ecriture(sortie, true);
}

} // namespace conversion
