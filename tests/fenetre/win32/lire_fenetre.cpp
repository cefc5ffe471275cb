// Test helper, run beside the real program: reads its window from another process.
//   lire_fenetre etat            the status line's text, in UTF-8
//   lire_fenetre ouverte TITRE   exit 0 when a visible window has that title
//   lire_fenetre msaa            each control's name and role as a screen reader
//                                gets them, one "name|role" line per control
#include "window/win32/TForm1.hpp"

#include "lecture_msaa.hpp"

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* texte) {
    char octets[2048] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, texte, -1, octets, sizeof octets, nullptr, nullptr);
    return octets;
}

int ecrire_msaa(HWND fenetre) {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (const fenetre::controle& c : fenetre::controles) {
        const lecture_msaa l =
            lire_msaa(::GetDlgItem(fenetre, fenetre::identifiant_controle(c.id)));
        std::printf("%.*s:%s|%ld\n", static_cast<int>(c.nom.size()), c.nom.data(),
                    utf8(l.nom.c_str()).c_str(), l.role);
    }
    ::CoUninitialize();
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring quoi = argc > 1 ? argv[1] : L"";
    if (quoi == L"ouverte" && argc > 2) {
        HWND w = ::FindWindowW(nullptr, argv[2]);
        return w != nullptr && ::IsWindowVisible(w) ? 0 : 1;
    }
    HWND fenetre = ::FindWindowW(fenetre::classe_TForm1, nullptr);
    if (fenetre != nullptr && quoi == L"msaa") {
        return ecrire_msaa(fenetre);
    }
    if (quoi != L"etat" || fenetre == nullptr) {
        return 2;
    }
    HWND etat = ::GetDlgItem(fenetre, fenetre::identifiant_controle(fenetre::id_controle::termine));
    wchar_t texte[512] = {};
    ::GetWindowTextW(etat, texte, 512);
    std::fputs(utf8(texte).c_str(), stdout);
    return 0;
}
