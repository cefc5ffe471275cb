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

// A file's name that Windows 10 and earlier take for a device whatever its folder
// ("nul.rdn", "aux.txt", "com1 .rdn"): a route of that name from a share or an
// archive would open the device, and AUX would wait for ever on a serial port. The
// device's own name ("NUL") is the device, as its user means it; in the \\?\ form
// a name is the file's own.
bool nom_de_peripherique(const std::filesystem::path& chemin) {
    if (chemin.native().starts_with(L"\\\\?\\")) {
        return false;
    }
    const std::wstring entier = chemin.filename().wstring();
    std::wstring nom = entier.substr(0, entier.find(L'.'));
    while (!nom.empty() && (nom.back() == L' ' || nom.back() == L'.')) {
        nom.pop_back();
    }
    // The device itself, named as such ("NUL"), is what its user asks for.
    if (nom.size() == entier.size()) {
        return false;
    }
    for (wchar_t& c : nom) {
        if (c >= L'a' && c <= L'z') {
            c = static_cast<wchar_t>(c - L'a' + L'A');
        }
    }
    for (const wchar_t* appareil : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (nom == appareil) {
            return true;
        }
    }
    return nom.size() == 4 && (nom.starts_with(L"COM") || nom.starts_with(L"LPT")) &&
           nom[3] >= L'0' && nom[3] <= L'9';
}

// Opens, and says whether the file was there before.
poignee_systeme ouvrir(const std::filesystem::path& chemin, DWORD acces, DWORD creation,
                       fichier_concerne fichier, bool* existait = nullptr) {
    // No name at all, or a device's: "Nom de fichier incorrect".
    if (chemin.empty() || nom_de_peripherique(chemin)) {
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
struct identite_windows {
    ULONGLONG volume = 0;
    FILE_ID_128 numero{};
};

std::optional<identite_windows> par_index(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION infos{};
    if (!::GetFileInformationByHandle(h, &infos)) {
        return std::nullopt;
    }
    identite_windows i;
    i.volume = infos.dwVolumeSerialNumber;
    const ULONGLONG index = (ULONGLONG{infos.nFileIndexHigh} << 32) | infos.nFileIndexLow;
    std::memcpy(i.numero.Identifier, &index, sizeof index);
    return i;
}

// A handle that a POSIX shell passed in (under Wine, its ">>") answers only this.
std::optional<identite_windows> par_numero(HANDLE h) {
    FILE_ID_INFO id{};
    if (!::GetFileInformationByHandleEx(h, FileIdInfo, &id, sizeof id)) {
        return std::nullopt;
    }
    return identite_windows{id.VolumeSerialNumber, id.FileId};
}

// Are both one file? Both are asked the same way, the first way both
// answer. A volume left unnamed on one side is taken as the other's: refusing an
// output costs less than writing over the route.
bool meme_fichier(HANDLE sortie, HANDLE route) {
    if (::GetFileType(sortie) != FILE_TYPE_DISK || ::GetFileType(route) != FILE_TYPE_DISK) {
        return false; // consoles and pipes are nobody's file
    }
    for (const auto identifier : {par_index, par_numero}) {
        const std::optional<identite_windows> s = identifier(sortie), r = identifier(route);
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
    const std::optional<identite_windows> i = par_index(h);
    return i && i->volume != 0 && ::GetDriveTypeW(chemin.substr(0, 3).c_str()) != DRIVE_REMOTE;
}

std::optional<identite_fichier> identite_de(HANDLE h) {
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        return std::nullopt;
    }
    for (const auto identifier : {par_index, par_numero}) {
        if (const std::optional<identite_windows> i = identifier(h)) {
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

namespace systeme {

poignee_systeme ouvrir_route(const std::filesystem::path& chemin) {
    return ouvrir(chemin, GENERIC_READ, OPEN_EXISTING, fichier_concerne::route);
}

poignee_systeme ouvrir_sortie(const std::filesystem::path& chemin, bool& existait) {
    return ouvrir(chemin, GENERIC_WRITE, OPEN_ALWAYS, fichier_concerne::sortie, &existait);
}

poignee_systeme ouvrir_pour_relire(const std::filesystem::path& chemin) noexcept {
    const HANDLE h = ::CreateFileW(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? -1 : poignee(h);
}

poignee_systeme flux_standard(fichier_concerne fichier) {
    return standard(fichier == fichier_concerne::route ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE,
                    fichier);
}

// The files were opened shared for reading only: the system keeps other writers out.
void verrouiller(poignee_systeme, const std::optional<description_fichier>&, bool,
                 fichier_concerne) {}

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

std::streamsize lire_a(poignee_systeme p, std::uint64_t position, char* s, std::size_t n,
                       int& code) noexcept {
    // A read at an offset moves a synchronous handle's position: it is put back.
    LARGE_INTEGER ici{}, zero{};
    if (!::SetFilePointerEx(handle(p), zero, &ici, FILE_CURRENT)) {
        code = static_cast<int>(::GetLastError());
        return -1;
    }
    OVERLAPPED ou{};
    ou.Offset = static_cast<DWORD>(position);
    ou.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD lus = 0;
    const DWORD demande = static_cast<DWORD>(std::min<std::size_t>(n, 1 << 30));
    const bool lu = ::ReadFile(handle(p), s, demande, &lus, &ou) != 0;
    const DWORD erreur = lu ? 0 : ::GetLastError();
    ::SetFilePointerEx(handle(p), ici, nullptr, FILE_BEGIN);
    if (!lu && erreur != ERROR_HANDLE_EOF) {
        code = static_cast<int>(erreur);
        return -1;
    }
    return static_cast<std::streamsize>(lus);
}

std::streamsize ecrire_une_fois(poignee_systeme p, const char* s, std::size_t n,
                                int& code) noexcept {
    DWORD ecrits = 0;
    const DWORD demande = static_cast<DWORD>(std::min<std::size_t>(n, 1 << 30));
    if (!::WriteFile(handle(p), s, demande, &ecrits, nullptr)) {
        code = static_cast<int>(::GetLastError());
        return -1;
    }
    return static_cast<std::streamsize>(ecrits);
}

int code_disque_plein() noexcept {
    return ERROR_DISK_FULL;
}

std::optional<description_fichier> decrire(poignee_systeme p) noexcept {
    const HANDLE h = handle(p);
    LARGE_INTEGER t{};
    const std::optional<identite_fichier> i = identite_de(h);
    if (!i || !::GetFileSizeEx(h, &t)) {
        return std::nullopt;
    }
    return description_fichier{*i, static_cast<std::uint64_t>(t.QuadPart)};
}

// Asked of the system again: two handles are asked the same way, the first way both
// answer, which the identities held may not have been.
bool meme_fichier(poignee_systeme a, poignee_systeme b, const description_fichier&,
                  const description_fichier&) noexcept {
    return conversion::meme_fichier(handle(a), handle(b));
}

// Nothing has been written yet: the file's position is still at its start.
int tronquer(poignee_systeme p) noexcept {
    return ::SetEndOfFile(handle(p)) ? 0 : static_cast<int>(::GetLastError());
}

int fermer(poignee_systeme p) noexcept {
    return ::CloseHandle(handle(p)) ? 0 : static_cast<int>(::GetLastError());
}

// Windows tells a network share's or a full volume's write errors once the file's
// buffers are flushed, not at its close. A pipe's flush would wait for its reader.
int achever(poignee_systeme p) noexcept {
    const HANDLE h = handle(p);
    return ::GetFileType(h) != FILE_TYPE_DISK || ::FlushFileBuffers(h)
               ? 0
               : static_cast<int>(::GetLastError());
}

int fermer_copie(poignee_systeme) noexcept {
    return 0;
}

// Shared for reading only, the file cannot be removed while it is open.
void supprimer_creation(poignee_fichier& f, const std::filesystem::path& chemin) noexcept {
    LARGE_INTEGER t{};
    const bool vide = ::GetFileSizeEx(handle(f.get()), &t) && t.QuadPart == 0;
    f.relacher();
    if (vide) {
        ::DeleteFileW(chemin.c_str());
    }
}

poignee_systeme relire_flux(poignee_systeme flux) noexcept {
    const HANDLE h =
        ::ReOpenFile(handle(flux), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0);
    return h == INVALID_HANDLE_VALUE ? -1 : poignee(h);
}

std::optional<description_fichier> decrire_nomme(const std::filesystem::path& chemin) noexcept {
    if (nom_de_peripherique(chemin)) {
        return std::nullopt;
    }
    // Asking for its attributes alone opens any file, folders and files in use too.
    const HANDLE h = ::CreateFileW(chemin.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION infos{};
    const bool dossier = ::GetFileInformationByHandle(h, &infos) &&
                         (infos.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::optional<description_fichier> d = dossier ? std::nullopt : decrire(poignee(h));
    ::CloseHandle(h);
    return d;
}

void echouer(int code, fichier_concerne fichier, const std::filesystem::path&) {
    conversion::echouer(static_cast<DWORD>(code), fichier);
}

} // namespace systeme

void echouer_manque_de_memoire() {
    echouer(ERROR_NOT_ENOUGH_MEMORY, fichier_concerne::aucun);
}

std::optional<identite_fichier> identite(poignee_systeme p) {
    return identite_de(handle(p));
}

std::optional<identite_fichier> identite_nommee(const std::filesystem::path& chemin) {
    const auto d = systeme::decrire_nomme(chemin);
    return d ? std::optional(d->identite) : std::nullopt;
}

int code_meme_fichier() noexcept {
    return ERROR_SHARING_VIOLATION;
}

// A Windows pipe has no name in a folder of files.
bool meme_tube(const std::filesystem::path&, const std::filesystem::path&) noexcept {
    return false;
}

bool identite_sure(poignee_systeme p) {
    return identite_locale(handle(p));
}

bool identites_sures(const std::filesystem::path& dossier) {
    const HANDLE h = ::CreateFileW(dossier.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool sures = identite_locale(h);
    ::CloseHandle(h);
    return sures;
}

} // namespace conversion
